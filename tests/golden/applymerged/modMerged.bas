Attribute VB_Name = "modHead"
Option Explicit

'Merged +++ Zinth Begin +++

'-------------------------
' Rigged module modHead ()
'-------------------------
Private Const MODULE_ID = "modHead"

Public Sub Header(ByVal x As Boolean)
    'Merged +++ Zinth Begin +++
        '-=-=-=-=-=-=-=-=-=-=-=
        ' Sub Header of modHead
        '-=-=-=-=-=-=-=-=-=-=-=
    On Error GoTo ErrTrap_Header
    rigerr_Push "modHead", "Header", "x=" & CStr(x)

    If x Then
        rigerr_Pop ""
        Exit Sub
    End If
    Debug.Print "x is False"
    rigerr_Pop ""
    Exit Sub
ErrTrap_Header:
' trap for Header ("1=" & CStr(x))
    rigerr_Trap "modHead", "Header"
    Resume Next
End Sub

Public Function Count() As Long
    'Merged +++ Zinth Begin +++
        '-=-=-=-=-=-=-=-=-=-=-=-=-=
        ' Function Count of modHead
        '-=-=-=-=-=-=-=-=-=-=-=-=-=
    On Error GoTo ErrTrap_Count
    rigerr_Push "modHead", "Count", ""

    Count = 1
    Count = Count + 1
    rigerr_Pop "F=" & CStr(Count)
    Exit Function
ErrTrap_Count:
' trap for Count ("")
    rigerr_Trap "modHead", "Count"
    Resume Next
End Function
