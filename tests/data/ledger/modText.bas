Attribute VB_Name = "modText"
Option Explicit

Public Function Shout(ByVal s As String) As String
    If Len(s) = 0 Then Exit Function
    If Len(s) > 9 Then If Left$(s, 1) = "x" Then Exit Function Else Shout = s: Exit Function
    Exit Function: Shout = "?"
    Shout = UCase$(s) & "!"
End Function

Public Sub Nothing1(): End Sub
