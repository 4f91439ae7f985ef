Attribute VB_Name = "modMain"
Option Explicit

Public Enum eAccountKind
    akCash = 1
    akBank = 2
End Enum

Public Const APP_QUIT = "Exit Submenu"
Private m_nCalls As Long

' Diagnostics only in builds with DEBUG_BUILD set
#If DEBUG_BUILD Then
Public Sub DebugDump(ByVal sWhat As String)
    Debug.Print sWhat
End Sub
#End If

Public Sub Main()
    Rem Works like Function Calc(n) but starts the program
    Dim oAcc As clsAccount
    Set oAcc = New clsAccount
    oAcc.Owner = "Ann"
    frmLedger.Show
End Sub

Private Sub Count(): m_nCalls = m_nCalls + 1: End Sub

Public Function Scaled(ByVal nValue As Long, Optional ByVal nFactor As Long = 100&, _
                       Optional vNote = "Hello! World") As Long
10      If nValue < 0 Then GoTo 30
20      Scaled = nValue * nFactor
        If Scaled > 1000 Then GoTo 40
30      Exit Function
40 End Function

Public Function Kinds(ByVal k As eAccountKind) As Long(): Count
    Dim a(1) As Long
    a(0) = k: Kinds = a
End Function

Public Sub Header(ByVal bQuiet As Boolean): If bQuiet Then Exit Sub
    Debug.Print "loud"
Done: End Sub

Public Sub Many(Optional ByVal sAddressLine01 As String = "", Optional ByVal sAddressLine02 As String = "", _
                Optional ByVal sAddressLine03 As String = "", Optional ByVal sAddressLine04 As String = "", _
                Optional ByVal sAddressLine05 As String = "", Optional ByVal sAddressLine06 As String = "", _
                Optional ByVal sAddressLine07 As String = "", Optional ByVal sAddressLine08 As String = "", _
                Optional ByVal sAddressLine09 As String = "", Optional ByVal sAddressLine10 As String = "", _
                Optional ByVal sAddressLine11 As String = "", Optional ByVal sAddressLine12 As String = "", _
                Optional ByVal sAddressLine13 As String = "", Optional ByVal sAddressLine14 As String = "", _
                Optional ByVal sAddressLine15 As String = "", Optional ByVal sAddressLine16 As String = "", _
                Optional ByVal sAddressLine17 As String = "", Optional ByVal sAddressLine18 As String = "", _
                Optional ByVal sAddressLine19 As String = "", Optional ByVal sAddressLine20 As String = "")
    Debug.Print sAddressLine01
End Sub

Public Sub Guarded()
    On Local Error GoTo Failed
    Kill "none.tmp"
    Exit Sub
Failed:
    Resume Next
End Sub
