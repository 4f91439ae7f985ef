Attribute VB_Name = "modLf"
Option Explicit

Public Sub Tick(ByRef n As Long)
    n = n + 1: If n > 10 Then Exit Sub
    Debug.Print n
End Sub
