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

'Merged +++ Zinth Begin +++
'========================================================
' Module name for the Zinth procedure stack (errtrap.rig)
'========================================================
Private Const ZINTH_MODULE As String = "frmTally"

Private Sub Form_Load()
    'Merged +++ Zinth Begin +++
    ZinthErr_Push ZINTH_MODULE, "Form_Load"
    On Error GoTo ZinthTrap_Form_Load
    Set m_Ledger = New clsLedger
    m_Ledger.Owner = Environ$("USERNAME")
    ShowTotal
ZinthExit_Form_Load:
    ZinthErr_Pop
    Exit Sub
' error trap: record the error, then show it or pass it on to the caller
ZinthTrap_Form_Load:
    If ZinthErr_tfTrap(Err.Number, Err.Description, Err.Source, "", (InStr(" Class UserControl UserDocument ", " Form ") > 0 Or False) And Not True) Then
        ZinthErr_Pop
        ZinthErr_Raise
    End If
    Resume ZinthExit_Form_Load
End Sub

Private Sub cmdAdd_Click()
    'Merged +++ Zinth Begin +++
    ZinthErr_Push ZINTH_MODULE, "cmdAdd_Click"
    On Error GoTo ZinthTrap_cmdAdd_Click
    Dim cAmount As Currency
    cAmount = ParseAmount(txtAmount.Text)
    If cAmount = 0 Then
        Beep
        ZinthErr_Pop
        Exit Sub
    End If
    m_Ledger.Add "Entry " & CStr(m_Ledger.Count + 1), cAmount
    txtAmount.Text = ""
    ShowTotal
ZinthExit_cmdAdd_Click:
    ZinthErr_Pop
    Exit Sub
' error trap: record the error, then show it or pass it on to the caller
ZinthTrap_cmdAdd_Click:
    If ZinthErr_tfTrap(Err.Number, Err.Description, Err.Source, "", (InStr(" Class UserControl UserDocument ", " Form ") > 0 Or False) And Not True) Then
        ZinthErr_Pop
        ZinthErr_Raise
    End If
    Resume ZinthExit_cmdAdd_Click
End Sub

Private Sub ShowTotal()
    'Merged +++ Zinth Begin +++
    ZinthErr_Push ZINTH_MODULE, "ShowTotal"
    On Error GoTo ZinthTrap_ShowTotal
    lblTotal.Caption = "Total: " & Describe(m_Ledger.Total)
    gauge.Value = Clamp(m_Ledger.Count, 0, gauge.Max)
ZinthExit_ShowTotal:
    ZinthErr_Pop
    Exit Sub
' error trap: record the error, then show it or pass it on to the caller
ZinthTrap_ShowTotal:
    If ZinthErr_tfTrap(Err.Number, Err.Description, Err.Source, "", (InStr(" Class UserControl UserDocument ", " Form ") > 0 Or False) And Not False) Then
        ZinthErr_Pop
        ZinthErr_Raise
    End If
    Resume ZinthExit_ShowTotal
End Sub

Private Sub tmrClock_Timer()
    'Merged +++ Zinth Begin +++
    ZinthErr_Push ZINTH_MODULE, "tmrClock_Timer"
    On Error GoTo ZinthTrap_tmrClock_Timer
    Caption = TALLY_TITLE & " - " & Format$(Now, "hh:nn:ss")
ZinthExit_tmrClock_Timer:
    ZinthErr_Pop
    Exit Sub
' quiet error trap: record the error in the log only, or pass it on
ZinthTrap_tmrClock_Timer:
    If ZinthErr_tfTrapQuiet(Err.Number, Err.Description, Err.Source, "", (InStr(" Class UserControl UserDocument ", " Form ") > 0 Or False) And Not True) Then
        ZinthErr_Pop
        ZinthErr_Raise
    End If
    Resume ZinthExit_tmrClock_Timer
End Sub

Private Sub Form_Resize()
    'Merged +++ Zinth Begin +++
    ZinthErr_Push ZINTH_MODULE, "Form_Resize"
    On Error GoTo ZinthTrap_Form_Resize
    If WindowState = vbMinimized Then
        ZinthErr_Pop
        Exit Sub
    End If
    txtAmount.Width = ScaleWidth - cmdAdd.Width - 360
    cmdAdd.Left = txtAmount.Left + txtAmount.Width + 120
    lblTotal.Width = ScaleWidth - 240
    gauge.Width = lblTotal.Width
ZinthExit_Form_Resize:
    ZinthErr_Pop
    Exit Sub
' quiet error trap: record the error in the log only, or pass it on
ZinthTrap_Form_Resize:
    If ZinthErr_tfTrapQuiet(Err.Number, Err.Description, Err.Source, "", (InStr(" Class UserControl UserDocument ", " Form ") > 0 Or False) And Not True) Then
        ZinthErr_Pop
        ZinthErr_Raise
    End If
    Resume ZinthExit_Form_Resize
End Sub

Private Sub Form_QueryUnload(Cancel As Integer, UnloadMode As Integer)
    'Merged +++ Zinth Begin +++
    ZinthErr_Push ZINTH_MODULE, "Form_QueryUnload"
    On Error GoTo ZinthTrap_Form_QueryUnload
    Dim nAnswer As VbMsgBoxResult
    If m_Ledger.Count = 0 Then
        ZinthErr_Pop
        Exit Sub
    End If
    nAnswer = MsgBox("Close without saving? That's " & CStr(m_Ledger.Count) & _
                     " entries.", vbYesNo Or vbQuestion, TALLY_TITLE)
    If nAnswer = vbNo Then Cancel = True
ZinthExit_Form_QueryUnload:
    ZinthErr_Pop
    Exit Sub
' error trap: record the error, then show it or pass it on to the caller
ZinthTrap_Form_QueryUnload:
    If ZinthErr_tfTrap(Err.Number, Err.Description, Err.Source, "Cancel=" & CStr(Cancel) & ", UnloadMode=" & CStr(UnloadMode), (InStr(" Class UserControl UserDocument ", " Form ") > 0 Or False) And Not True) Then
        ZinthErr_Pop
        ZinthErr_Raise
    End If
    Resume ZinthExit_Form_QueryUnload
End Sub

Private Sub Form_Terminate()
    'Merged +++ Zinth Begin +++
    ZinthErr_Push ZINTH_MODULE, "Form_Terminate"
    On Error GoTo ZinthTrap_Form_Terminate
    Set m_Ledger = Nothing
ZinthExit_Form_Terminate:
    ZinthErr_Pop
    Exit Sub
' quiet error trap: record the error in the log only, or pass it on
ZinthTrap_Form_Terminate:
    If ZinthErr_tfTrapQuiet(Err.Number, Err.Description, Err.Source, "", (InStr(" Class UserControl UserDocument ", " Form ") > 0 Or False) And Not True) Then
        ZinthErr_Pop
        ZinthErr_Raise
    End If
    Resume ZinthExit_Form_Terminate
End Sub
