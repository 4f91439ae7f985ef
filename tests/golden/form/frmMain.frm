VERSION 5.00
Begin VB.Form frmMain 
   Caption         =   "Main (test)"
   ClientHeight    =   3195
   ClientLeft      =   60
   ClientTop       =   345
   ClientWidth     =   4680
   LinkTopic       =   "Form1"
   ScaleHeight     =   3195
   ScaleWidth      =   4680
   StartUpPosition =   3  'Windows Default
   Begin VB.CommandButton cmdOK 
      Caption         =   "OK"
      Height          =   375
      Left            =   1680
      TabIndex        =   0
      Top             =   2520
      Width           =   1215
   End
End
Attribute VB_Name = "frmMain"
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = False
Attribute VB_PredeclaredId = True
Attribute VB_Exposed = False
Option Explicit

Private mnCount As Integer

Private Sub cmdOK_Click()
    On Error GoTo Failed
    Select Case mnCount
        Case 0: Exit Sub
        Case 1
            mnCount = 2
        Case Else: mnCount = 0: Exit Sub
    End Select
    Unload Me
    Exit Sub
Failed:
    MsgBox Err.Description
End Sub

Private Sub Form_Load()
10  mnCount = 0
20  If App.PrevInstance Then Exit Sub
30  Caption = "Main"
End Sub

Private Sub Form_Unload(Cancel As Integer)
    If mnCount > 0 Then Cancel = 1: Exit Sub
Cleanup: Exit Sub
End Sub
