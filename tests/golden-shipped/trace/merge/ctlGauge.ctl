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

'Merged +++ Zinth Trace Begin +++
Private Const ZINTH_TRACE_MODULE As String = "ctlGauge"

Public Property Get Value() As Long
    'Merged +++ Zinth Trace Begin +++
    ZinthTrace_Enter ZINTH_TRACE_MODULE, "Value_Get", ""
    Value = m_nValue
    ZinthTrace_Leave ZINTH_TRACE_MODULE, "Value_Get", "Value=" & CStr(Value)
End Property

Public Property Let Value(ByVal nNew As Long)
    'Merged +++ Zinth Trace Begin +++
    ZinthTrace_Enter ZINTH_TRACE_MODULE, "Value_Let", "nNew=" & CStr(nNew)
    If nNew = m_nValue Then
        ZinthTrace_Leave ZINTH_TRACE_MODULE, "Value_Let", ""
        Exit Property
    End If
    m_nValue = nNew
    PropertyChanged "Value"
    UserControl_Paint
    RaiseEvent Changed(nNew)
    ZinthTrace_Leave ZINTH_TRACE_MODULE, "Value_Let", ""
End Property

Public Property Get Max() As Long
    'Merged +++ Zinth Trace Begin +++
    ZinthTrace_Enter ZINTH_TRACE_MODULE, "Max_Get", ""
    Max = m_nMax
    ZinthTrace_Leave ZINTH_TRACE_MODULE, "Max_Get", "Max=" & CStr(Max)
End Property

Public Property Let Max(ByVal nNew As Long)
    'Merged +++ Zinth Trace Begin +++
    ZinthTrace_Enter ZINTH_TRACE_MODULE, "Max_Let", "nNew=" & CStr(nNew)
    If nNew < 1 Then nNew = 1
    m_nMax = nNew
    PropertyChanged "Max"
    ZinthTrace_Leave ZINTH_TRACE_MODULE, "Max_Let", ""
End Property

Private Sub UserControl_InitProperties()
    'Merged +++ Zinth Trace Begin +++
    ZinthTrace_Enter ZINTH_TRACE_MODULE, "UserControl_InitProperties", ""
    m_nMax = 100
    ZinthTrace_Leave ZINTH_TRACE_MODULE, "UserControl_InitProperties", ""
End Sub

Private Sub UserControl_ReadProperties(PropBag As PropertyBag)
    'Merged +++ Zinth Trace Begin +++
    ZinthTrace_Enter ZINTH_TRACE_MODULE, "UserControl_ReadProperties", "PropBag=!"
    m_nValue = PropBag.ReadProperty("Value", 0)
    m_nMax = PropBag.ReadProperty("Max", 100)
    ZinthTrace_Leave ZINTH_TRACE_MODULE, "UserControl_ReadProperties", ""
End Sub

Private Sub UserControl_WriteProperties(PropBag As PropertyBag)
    'Merged +++ Zinth Trace Begin +++
    ZinthTrace_Enter ZINTH_TRACE_MODULE, "UserControl_WriteProperties", "PropBag=!"
    PropBag.WriteProperty "Value", m_nValue, 0
    PropBag.WriteProperty "Max", m_nMax, 100
    ZinthTrace_Leave ZINTH_TRACE_MODULE, "UserControl_WriteProperties", ""
End Sub

Private Sub UserControl_Paint()
    Dim nValue As Long
    If m_nMax <= 0 Then Exit Sub
    nValue = m_nValue
    If nValue > m_nMax Then nValue = m_nMax
    shpBar.Width = ScaleWidth * nValue / m_nMax + 15
End Sub

Private Sub UserControl_Resize()
    'Merged +++ Zinth Trace Begin +++
    ZinthTrace_Enter ZINTH_TRACE_MODULE, "UserControl_Resize", ""
    shpBar.Height = ScaleHeight
    UserControl_Paint
    ZinthTrace_Leave ZINTH_TRACE_MODULE, "UserControl_Resize", ""
End Sub
