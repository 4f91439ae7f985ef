Attribute VB_Name = "modDebug"
Option Explicit

' Tracing only in builds with DEBUG_BUILD set
#If DEBUG_BUILD Then
Public Sub DebugDump(ByVal sWhat As String)
    Debug.Print sWhat
End Sub
#End If

Public Function Twice(ByVal n As Long) As Long
    Twice = n * 2
End Function
