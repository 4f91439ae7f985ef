Attribute VB_Name = "modHead"
Option Explicit

'+++ Zinth Begin +++

'-------------------------
' Rigged module modHead ()
'-------------------------
Private Const MODULE_ID = "modHead"
'+++ Zinth End +++

Public Sub Header(ByVal x As Boolean)
    '+++ Zinth Begin +++
        '-=-=-=-=-=-=-=-=-=-=-=
        ' Sub Header of modHead
        '-=-=-=-=-=-=-=-=-=-=-=
    On Error GoTo ErrTrap_Header
    rigerr_Push "modHead", "Header", "x=" & CStr(x)

    '+++ Zinth End +++
    If x Then
        '+++ Zinth Begin +++
        rigerr_Pop ""
        '+++ Zinth End +++
        Exit Sub
    End If
    Debug.Print "x is False"
    '+++ Zinth Begin +++
    rigerr_Pop ""
    Exit Sub
ErrTrap_Header:
' trap for Header ("1=" & CStr(x))
    rigerr_Trap "modHead", "Header"
    Resume Next
    '+++ Zinth End +++
End Sub

Public Function Count() As Long
    '+++ Zinth Begin +++
        '-=-=-=-=-=-=-=-=-=-=-=-=-=
        ' Function Count of modHead
        '-=-=-=-=-=-=-=-=-=-=-=-=-=
    On Error GoTo ErrTrap_Count
    rigerr_Push "modHead", "Count", ""

    '+++ Zinth End +++
    Count = 1
    Count = Count + 1
    DoEvents
    '+++ Zinth Begin +++
    rigerr_Pop "F=" & CStr(Count)
    Exit Function
ErrTrap_Count:
' trap for Count ("")
    rigerr_Trap "modHead", "Count"
    Resume Next
    '+++ Zinth End +++
End Function
