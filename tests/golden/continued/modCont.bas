Attribute VB_Name = "modCont"
Option Explicit
' The helpers below join texts; this remark is continued _
  over two lines.

Private Function Combine(ByVal sLeft As String, _
                         ByVal sRight As String, _
                         Optional ByVal sSep As String = ", ") As String
    If Len(sLeft) = 0 And _
       Len(sRight) = 0 Then Exit Function
    Combine = sLeft & sSep & _
              sRight
End Function

Public Sub Report(ByVal sText As String)
    Debug.Print "Report: " & _
        sText    ' the text _
                   goes out
    If sText = "" Then _
        Exit Sub
    Debug.Print "done"
End Sub
