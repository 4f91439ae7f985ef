Attribute VB_Name = "modExits"
Option Explicit

Private ExitFlag As Boolean

Public Sub AllForms(ByVal bDone As Boolean, ByVal nCode As Long)
    Dim x As String
    If bDone Then Exit Sub
    If nCode <> 0 Then Exit Sub ' failed
    If ExitFlag Then Exit Sub
    nCode = 0: Exit Sub
    Select Case nCode
        Case 3: Exit Sub
        Case Else: nCode = 1
    End Select
    If bDone Then
        nCode = 2
    Else: Exit Sub
    End If
Cleanup: Exit Sub
    If bDone Then nCode = 1: Exit Sub
    If bDone Then If nCode > 0 Then Exit Sub
    If bDone Then x = "a:b": If nCode > 0 Then nCode = 7: Exit Sub
    If bDone Then nCode = 1 Else Exit Sub
    If bDone Then Exit Sub Else nCode = 2
    Exit Sub: nCode = 3
    If bDone Then nCode = 4 Else nCode = 5: Exit Sub
    nCode = 6: If bDone Then Exit Sub
    x = "a:b": Debug.Print x: Exit Sub
	If bDone Then Exit Sub
100 If bDone Then Exit Sub
    Exit Sub
End Sub
