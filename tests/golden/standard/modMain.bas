Attribute VB_Name = "modMain"
' Main module of the sample application: start-up code and helpers.
' This comment goes on _
  over a second line.
Option Explicit

Private Declare Function GetTickCount Lib "kernel32" () As Long

Private Type tPoint
    X As Long
    Y As Long
End Type

Public gsTitle As String

' Starts the program.
Sub Main()
    Dim sMsg As String
    sMsg = "It's a ""quoted"" text: don't stop"    ' says it's fine
    If Len(sMsg) = 0 Then Exit Sub
    MsgBox "Start with Sub Main(args) " & "from the menu: it's shorter"
    frmMain.Show
End Sub

Public Function GetName(ByVal nID As Long, Optional vDefault) As String
    If nID < 0 Then
        GetName = vDefault
        Exit Function
    End If
    GetName = "Name " & CStr(nID) ' can't fail
End Function

Private Static Function Total%(ByVal a As Integer, b#, ParamArray vRest() As Variant)
    Total = a + b
End Function

Public Sub Show(Optional ByVal n As Integer = 5, Optional s$ = "x")
	' indented with tabs
	If n = 0 Then Exit Sub
	Debug.Print n; s
End Sub

Public Sub DoNothing()
End Sub

Private Sub WaitABit()
    Dim t As Long
    t = GetTickCount
    Do While GetTickCount - t < 100
        DoEvents
    Loop
End Sub

Private Sub Untouchable()
    '+++ Zinth Skip +++ leave this one as it is
    If gsTitle = "" Then Exit Sub
End Sub
' Trailing remark, continued _
  onto a second line
