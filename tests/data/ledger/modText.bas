Attribute VB_Name = "modText"
Option Explicit

Public Function Shout(ByVal s As String) As String
    If Len(s) = 0 Then Exit Function
    Shout = UCase$(s) & "!"
End Function

Public Sub Nothing1(): End Sub
