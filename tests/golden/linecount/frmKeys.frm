VERSION 5.00
Begin VB.Form frmKeys
   Caption         =   "Keys"
End
Attribute VB_Name = "frmKeys"
Option Explicit

Private Sub txtName_KeyPress(KeyAscii As Integer)
    If KeyAscii = 13 Then KeyAscii = 0: Exit Sub
End Sub

Private Sub txtCode_KeyPress(KeyAscii As Integer)
    If KeyAscii = 13 Then Exit Sub
    KeyAscii = Asc(UCase$(Chr$(KeyAscii)))
End Sub

Private Sub Form_Load()
    Me.Caption = "Keys"
End Sub
