Attribute VB_Name = "modCond"
Option Explicit

Public Sub Before()
End Sub

#If Win32 Then
Private Function Ticks(ByVal nBase As Long) As Long
#Else
Private Function Ticks(ByVal nBase As Integer) As Integer
#End If
    If nBase < 0 Then Exit Function
    Ticks = nBase + 1
End Function
