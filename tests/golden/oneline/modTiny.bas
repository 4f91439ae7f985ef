Attribute VB_Name = "modTiny"
Option Explicit
Private m As Long

Private Sub Tiny(): m = 2: End Sub
Public Function Three() As Long: Three = 3: End Function

Public Sub Normal()
    Tiny
End Sub
