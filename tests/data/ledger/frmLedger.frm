VERSION 5.00
Begin VB.Form frmLedger
   Caption         =   "Ledger"
   Begin VB.TextBox txtName
      Height          =   285
   End
End
Attribute VB_Name = "frmLedger"
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = False
Attribute VB_PredeclaredId = True
Attribute VB_Exposed = False
Option Explicit

Private Sub txtName_KeyPress(KeyAscii As Integer)
    If KeyAscii = 13 Then KeyAscii = 0: Exit Sub
End Sub

Private Sub Form_Load()
    Dim o As New clsAccount
    o.Owner = txtName.Text
    Select Case o.Withdraw(1)
        Case 0: Exit Sub
        Case Else: Me.Caption = "Ledger"
    End Select
End Sub

Private Sub Form_Resize()
    If WindowState = vbMinimized Then Exit Sub
    txtName.Width = ScaleWidth
End Sub
