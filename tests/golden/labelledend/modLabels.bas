Attribute VB_Name = "modLabels"
Option Explicit

Public Sub Tidy(ByVal n As Long)
    If n = 0 Then GoTo Done
    n = n - 1
Done: End Sub

Public Function Numbered(ByVal n As Long) As Long
10      If n < 0 Then GoTo 30
20      Numbered = n
        If n > 100 Then GoTo 40
30      Exit Function
40 End Function

Public Sub Cleanup(ByVal n As Long)
    If n = 0 Then n = 2
    n = 1: End Sub
