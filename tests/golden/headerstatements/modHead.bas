Attribute VB_Name = "modHead"
Option Explicit

Public Sub Header(ByVal x As Boolean): If x Then Exit Sub
    Debug.Print "x is False"
End Sub

Public Function Count() As Long: Count = 1
    Count = Count + 1
End Function
