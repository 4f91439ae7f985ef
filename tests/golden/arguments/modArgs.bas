Attribute VB_Name = "modArgs"
Option Explicit

Public Enum eColour
    colRed = 1
    colBlue = 2
End Enum

Private Type tPoint
    x As Long
End Type

Public Sub Greet(Optional vMsg = "Hello! World", Optional ByVal n = 100&)
End Sub

Public Function Pick(Optional ByVal nIndex As Long = 1, ByRef sName$, ByVal c As eColour) As Long()
End Function

Public Sub Show(ByVal frm As Form, ByVal o As Object, p As tPoint, ParamArray rest())
End Sub

Public Function Name(Optional ByVal s As String = "a, b (c)") As String
End Function
