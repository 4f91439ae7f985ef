VERSION 5.00
Begin VB.UserControl ctlGauge 
   ClientHeight    =   255
   ClientLeft      =   0
   ClientTop       =   0
   ClientWidth     =   3000
   ScaleHeight     =   255
   ScaleWidth      =   3000
   Begin VB.Shape shpBar 
      BackColor       =   &H0000C000&
      BackStyle       =   1  'Opaque
      BorderStyle     =   0  'Transparent
      Height          =   255
      Left            =   0
      Top             =   0
      Width           =   15
   End
End
Attribute VB_Name = "ctlGauge"
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = True
Attribute VB_PredeclaredId = False
Attribute VB_Exposed = False
'---------------------------------------------------------------------
' ctlGauge - a bar that fills as Value goes from 0 to Max.
'---------------------------------------------------------------------
Option Explicit

Public Event Changed(ByVal nNewValue As Long)

Private m_nValue As Long
Private m_nMax As Long

'Merged +++ Zinth Begin +++
'========================================================
' Module name for the Zinth procedure stack (errtrap.rig)
'========================================================
Private Const ZINTH_MODULE As String = "ctlGauge"

Public Property Get Value() As Long
    'Merged +++ Zinth Begin +++
    ZinthErr_Push ZINTH_MODULE, "Value_Get"
    On Error GoTo ZinthTrap_Value
    Value = m_nValue
ZinthExit_Value:
    ZinthErr_Pop
    Exit Property
' quiet error trap: record the error in the log only, or pass it on
ZinthTrap_Value:
    If ZinthErr_tfTrapQuiet(Err.Number, Err.Description, Err.Source, "", (InStr(" Class UserControl UserDocument ", " UserControl ") > 0 Or False) And Not False) Then
        ZinthErr_Pop
        ZinthErr_Raise
    End If
    Resume ZinthExit_Value
End Property

Public Property Let Value(ByVal nNew As Long)
    'Merged +++ Zinth Begin +++
    ZinthErr_Push ZINTH_MODULE, "Value_Let"
    On Error GoTo ZinthTrap_Value
    If nNew = m_nValue Then
        ZinthErr_Pop
        Exit Property
    End If
    m_nValue = nNew
    PropertyChanged "Value"
    UserControl_Paint
    RaiseEvent Changed(nNew)
ZinthExit_Value:
    ZinthErr_Pop
    Exit Property
' error trap: record the error, then show it or pass it on to the caller
ZinthTrap_Value:
    If ZinthErr_tfTrap(Err.Number, Err.Description, Err.Source, "nNew=" & CStr(nNew), (InStr(" Class UserControl UserDocument ", " UserControl ") > 0 Or False) And Not False) Then
        ZinthErr_Pop
        ZinthErr_Raise
    End If
    Resume ZinthExit_Value
End Property

Public Property Get Max() As Long
    'Merged +++ Zinth Begin +++
    ZinthErr_Push ZINTH_MODULE, "Max_Get"
    On Error GoTo ZinthTrap_Max
    Max = m_nMax
ZinthExit_Max:
    ZinthErr_Pop
    Exit Property
' quiet error trap: record the error in the log only, or pass it on
ZinthTrap_Max:
    If ZinthErr_tfTrapQuiet(Err.Number, Err.Description, Err.Source, "", (InStr(" Class UserControl UserDocument ", " UserControl ") > 0 Or False) And Not False) Then
        ZinthErr_Pop
        ZinthErr_Raise
    End If
    Resume ZinthExit_Max
End Property

Public Property Let Max(ByVal nNew As Long)
    'Merged +++ Zinth Begin +++
    ZinthErr_Push ZINTH_MODULE, "Max_Let"
    On Error GoTo ZinthTrap_Max
    If nNew < 1 Then nNew = 1
    m_nMax = nNew
    PropertyChanged "Max"
ZinthExit_Max:
    ZinthErr_Pop
    Exit Property
' error trap: record the error, then show it or pass it on to the caller
ZinthTrap_Max:
    If ZinthErr_tfTrap(Err.Number, Err.Description, Err.Source, "nNew=" & CStr(nNew), (InStr(" Class UserControl UserDocument ", " UserControl ") > 0 Or False) And Not False) Then
        ZinthErr_Pop
        ZinthErr_Raise
    End If
    Resume ZinthExit_Max
End Property

Private Sub UserControl_InitProperties()
    'Merged +++ Zinth Begin +++
    ZinthErr_Push ZINTH_MODULE, "UserControl_InitProperties"
    On Error GoTo ZinthTrap_UserControl_InitProperties
    m_nMax = 100
ZinthExit_UserControl_InitProperties:
    ZinthErr_Pop
    Exit Sub
' quiet error trap: record the error in the log only, or pass it on
ZinthTrap_UserControl_InitProperties:
    If ZinthErr_tfTrapQuiet(Err.Number, Err.Description, Err.Source, "", (InStr(" Class UserControl UserDocument ", " UserControl ") > 0 Or False) And Not True) Then
        ZinthErr_Pop
        ZinthErr_Raise
    End If
    Resume ZinthExit_UserControl_InitProperties
End Sub

Private Sub UserControl_ReadProperties(PropBag As PropertyBag)
    'Merged +++ Zinth Begin +++
    ZinthErr_Push ZINTH_MODULE, "UserControl_ReadProperties"
    On Error GoTo ZinthTrap_UserControl_ReadProperties
    m_nValue = PropBag.ReadProperty("Value", 0)
    m_nMax = PropBag.ReadProperty("Max", 100)
ZinthExit_UserControl_ReadProperties:
    ZinthErr_Pop
    Exit Sub
' error trap: record the error, then show it or pass it on to the caller
ZinthTrap_UserControl_ReadProperties:
    If ZinthErr_tfTrap(Err.Number, Err.Description, Err.Source, "PropBag=!", (InStr(" Class UserControl UserDocument ", " UserControl ") > 0 Or False) And Not True) Then
        ZinthErr_Pop
        ZinthErr_Raise
    End If
    Resume ZinthExit_UserControl_ReadProperties
End Sub

Private Sub UserControl_WriteProperties(PropBag As PropertyBag)
    'Merged +++ Zinth Begin +++
    ZinthErr_Push ZINTH_MODULE, "UserControl_WriteProperties"
    On Error GoTo ZinthTrap_UserControl_WriteProperties
    PropBag.WriteProperty "Value", m_nValue, 0
    PropBag.WriteProperty "Max", m_nMax, 100
ZinthExit_UserControl_WriteProperties:
    ZinthErr_Pop
    Exit Sub
' error trap: record the error, then show it or pass it on to the caller
ZinthTrap_UserControl_WriteProperties:
    If ZinthErr_tfTrap(Err.Number, Err.Description, Err.Source, "PropBag=!", (InStr(" Class UserControl UserDocument ", " UserControl ") > 0 Or False) And Not True) Then
        ZinthErr_Pop
        ZinthErr_Raise
    End If
    Resume ZinthExit_UserControl_WriteProperties
End Sub

Private Sub UserControl_Paint()
    'Merged +++ Zinth Begin +++
    ZinthErr_Push ZINTH_MODULE, "UserControl_Paint"
    On Error GoTo ZinthTrap_UserControl_Paint
    Dim nValue As Long
    If m_nMax <= 0 Then
        ZinthErr_Pop
        Exit Sub
    End If
    nValue = m_nValue
    If nValue > m_nMax Then nValue = m_nMax
    shpBar.Width = ScaleWidth * nValue / m_nMax + 15
ZinthExit_UserControl_Paint:
    ZinthErr_Pop
    Exit Sub
' quiet error trap: record the error in the log only, or pass it on
ZinthTrap_UserControl_Paint:
    If ZinthErr_tfTrapQuiet(Err.Number, Err.Description, Err.Source, "", (InStr(" Class UserControl UserDocument ", " UserControl ") > 0 Or False) And Not True) Then
        ZinthErr_Pop
        ZinthErr_Raise
    End If
    Resume ZinthExit_UserControl_Paint
End Sub

Private Sub UserControl_Resize()
    'Merged +++ Zinth Begin +++
    ZinthErr_Push ZINTH_MODULE, "UserControl_Resize"
    On Error GoTo ZinthTrap_UserControl_Resize
    shpBar.Height = ScaleHeight
    UserControl_Paint
ZinthExit_UserControl_Resize:
    ZinthErr_Pop
    Exit Sub
' quiet error trap: record the error in the log only, or pass it on
ZinthTrap_UserControl_Resize:
    If ZinthErr_tfTrapQuiet(Err.Number, Err.Description, Err.Source, "", (InStr(" Class UserControl UserDocument ", " UserControl ") > 0 Or False) And Not True) Then
        ZinthErr_Pop
        ZinthErr_Raise
    End If
    Resume ZinthExit_UserControl_Resize
End Sub
