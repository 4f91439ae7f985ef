Public Sub First()
    Debug.Print "first"
End Sub

Public Function Broken(ByVal n As Long) As Long
    If n = 0 Then Exit Function
    Broken = n * 2