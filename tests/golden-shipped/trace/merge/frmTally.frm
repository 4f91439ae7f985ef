VERSION 5.00
Begin VB.Form frmTally 
   Caption         =   "Tally"
   ClientHeight    =   2040
   ClientLeft      =   60
   ClientTop       =   345
   ClientWidth     =   4680
   LinkTopic       =   "Form1"
   ScaleHeight     =   2040
   ScaleWidth      =   4680
   StartUpPosition =   3  'Windows Default
   Begin VB.Timer tmrClock 
      Interval        =   1000
      Left            =   4080
      Top             =   1440
   End
   Begin Tally.ctlGauge gauge 
      Height          =   255
      Left            =   120
      TabIndex        =   3
      Top             =   1080
      Width           =   4455
      _ExtentX        =   7858
      _ExtentY        =   450
   End
   Begin VB.CommandButton cmdAdd 
      Caption         =   "&Add"
      Default         =   -1  'True
      Height          =   375
      Left            =   3480
      TabIndex        =   1
      Top             =   120
      Width           =   1095
   End
   Begin VB.TextBox txtAmount 
      Height          =   375
      Left            =   120
      TabIndex        =   0
      Top             =   120
      Width           =   3255
   End
   Begin VB.Label lblTotal 
      Caption         =   "Total: 0.00"
      Height          =   255
      Left            =   120
      TabIndex        =   2
      Top             =   660
      Width           =   4455
   End
End
Attribute VB_Name = "frmTally"
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = False
Attribute VB_PredeclaredId = True
Attribute VB_Exposed = False
'---------------------------------------------------------------------
' frmTally - the Tally window: type an amount, press Add, watch the
' total and the gauge.
'---------------------------------------------------------------------
Option Explicit

Private m_Ledger As clsLedger

'Merged +++ Zinth Trace Begin +++
Private Const ZINTH_TRACE_MODULE As String = "frmTally"

Private Sub Form_Load()
    'Merged +++ Zinth Trace Begin +++
    ZinthTrace_Enter ZINTH_TRACE_MODULE, "Form_Load", ""
    Set m_Ledger = New clsLedger
    m_Ledger.Owner = Environ$("USERNAME")
    ShowTotal
    ZinthTrace_Leave ZINTH_TRACE_MODULE, "Form_Load", ""
End Sub

Private Sub cmdAdd_Click()
    'Merged +++ Zinth Trace Begin +++
    ZinthTrace_Enter ZINTH_TRACE_MODULE, "cmdAdd_Click", ""
    Dim cAmount As Currency
    cAmount = ParseAmount(txtAmount.Text)
    If cAmount = 0 Then
        Beep
        ZinthTrace_Leave ZINTH_TRACE_MODULE, "cmdAdd_Click", ""
        Exit Sub
    End If
    m_Ledger.Add "Entry " & CStr(m_Ledger.Count + 1), cAmount
    txtAmount.Text = ""
    ShowTotal
    ZinthTrace_Leave ZINTH_TRACE_MODULE, "cmdAdd_Click", ""
End Sub

Private Sub ShowTotal()
    'Merged +++ Zinth Trace Begin +++
    ZinthTrace_Enter ZINTH_TRACE_MODULE, "ShowTotal", ""
    lblTotal.Caption = "Total: " & Describe(m_Ledger.Total)
    gauge.Value = Clamp(m_Ledger.Count, 0, gauge.Max)
    ZinthTrace_Leave ZINTH_TRACE_MODULE, "ShowTotal", ""
End Sub

Private Sub tmrClock_Timer()
    Caption = TALLY_TITLE & " - " & Format$(Now, "hh:nn:ss")
End Sub

Private Sub Form_Resize()
    'Merged +++ Zinth Trace Begin +++
    ZinthTrace_Enter ZINTH_TRACE_MODULE, "Form_Resize", ""
    If WindowState = vbMinimized Then
        ZinthTrace_Leave ZINTH_TRACE_MODULE, "Form_Resize", ""
        Exit Sub
    End If
    txtAmount.Width = ScaleWidth - cmdAdd.Width - 360
    cmdAdd.Left = txtAmount.Left + txtAmount.Width + 120
    lblTotal.Width = ScaleWidth - 240
    gauge.Width = lblTotal.Width
    ZinthTrace_Leave ZINTH_TRACE_MODULE, "Form_Resize", ""
End Sub

Private Sub Form_QueryUnload(Cancel As Integer, UnloadMode As Integer)
    'Merged +++ Zinth Trace Begin +++
    ZinthTrace_Enter ZINTH_TRACE_MODULE, "Form_QueryUnload", "Cancel=" & CStr(Cancel) & ", UnloadMode=" & CStr(UnloadMode)
    Dim nAnswer As VbMsgBoxResult
    If m_Ledger.Count = 0 Then
        ZinthTrace_Leave ZINTH_TRACE_MODULE, "Form_QueryUnload", ""
        Exit Sub
    End If
    nAnswer = MsgBox("Close without saving? That's " & CStr(m_Ledger.Count) & _
                     " entries.", vbYesNo Or vbQuestion, TALLY_TITLE)
    If nAnswer = vbNo Then Cancel = True
    ZinthTrace_Leave ZINTH_TRACE_MODULE, "Form_QueryUnload", ""
End Sub

Private Sub Form_Terminate()
    'Merged +++ Zinth Trace Begin +++
    ZinthTrace_Enter ZINTH_TRACE_MODULE, "Form_Terminate", ""
    Set m_Ledger = Nothing
    ZinthTrace_Leave ZINTH_TRACE_MODULE, "Form_Terminate", ""
End Sub
