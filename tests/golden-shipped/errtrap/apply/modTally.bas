Attribute VB_Name = "modTally"
'---------------------------------------------------------------------
' modTally - the figures behind the Tally sample: parsing amounts,
' totals, averages and the texts the form shows.
'
' The sample is written to exercise Zinth's rigging: continuation
' lines, line numbers, labels, in-line exits, Optional and ParamArray
' arguments, type-declaration characters, apostrophes inside strings,
' tab indentation, a procedure with the skip tag and procedures that
' trap their own errors.
'---------------------------------------------------------------------
Option Explicit

Private Declare Function GetTickCount Lib "kernel32" () As Long

Public Enum TallyKind
    tkIncome = 1
    tkExpense = 2
End Enum

Public Type TallyEntry
    sLabel As String
    cAmount As Currency
    nKind As TallyKind
End Type

Public Const TALLY_TITLE As String = "Tally"

Private m_nCalls As Long

' Adds up any number of amounts.

'+++ Zinth Begin +++
'========================================================
' Module name for the Zinth procedure stack (errtrap.rig)
'========================================================
Private Const ZINTH_MODULE As String = "modTally"
'+++ Zinth End +++

Public Function SumOf(ParamArray vAmounts() As Variant) As Currency
    '+++ Zinth Begin +++
    ZinthErr_Push ZINTH_MODULE, "SumOf"
    On Error GoTo ZinthTrap_SumOf
    '+++ Zinth End +++
    Dim v As Variant
    For Each v In vAmounts
        SumOf = SumOf + CCur(v)
    Next v
'+++ Zinth Begin +++
ZinthExit_SumOf:
    ZinthErr_Pop
    Exit Function
' error trap: record the error, then show it or pass it on to the caller
ZinthTrap_SumOf:
    If ZinthErr_tfTrap(Err.Number, Err.Description, Err.Source, "vAmounts()=!", (InStr(" Class UserControl UserDocument ", " Standard ") > 0 Or False) And Not False) Then
        ZinthErr_Pop
        ZinthErr_Raise
    End If
    Resume ZinthExit_SumOf
    '+++ Zinth End +++
End Function

' The average of nCount amounts; 0 when there are none.
Public Function Average(ByVal cTotal As Currency, ByVal nCount As Long) As Currency
'+++ Zinth Begin +++
ZinthErr_Push ZINTH_MODULE, "Average"
On Error GoTo ZinthTrap_Average
'+++ Zinth End +++
10  If nCount = 0 Then
    '+++ Zinth Begin +++
    ZinthErr_Pop
    '+++ Zinth End +++
    Exit Function
End If
20  Average = cTotal / nCount
30  m_nCalls = m_nCalls + 1
'+++ Zinth Begin +++
ZinthExit_Average:
ZinthErr_Pop
Exit Function
' error trap: record the error, then show it or pass it on to the caller
ZinthTrap_Average:
If ZinthErr_tfTrap(Err.Number, Err.Description, Err.Source, "cTotal=" & CStr(cTotal) & ", nCount=" & CStr(nCount), (InStr(" Class UserControl UserDocument ", " Standard ") > 0 Or False) And Not False) Then
    ZinthErr_Pop
    ZinthErr_Raise
End If
Resume ZinthExit_Average
'+++ Zinth End +++
End Function

' Reads an amount as the user typed it; "12,50" counts as "12.50".
Public Function ParseAmount(ByVal sText As String, _
                           Optional ByVal cDefault As Currency = 0) As Currency
    '+++ Zinth Begin +++
    ZinthErr_Push ZINTH_MODULE, "ParseAmount"
    On Error GoTo ZinthTrap_ParseAmount
    '+++ Zinth End +++
    Dim nTries As Integer
Retry:
    nTries = nTries + 1
    If nTries > 2 Then
        ParseAmount = cDefault
        '+++ Zinth Begin +++
        ZinthErr_Pop
        '+++ Zinth End +++
        Exit Function
    End If
    If IsNumeric(sText) Then
        ParseAmount = CCur(sText)
    Else
        sText = Replace(sText, ",", ".")
        GoTo Retry
    End If
'+++ Zinth Begin +++
ZinthExit_ParseAmount:
    ZinthErr_Pop
    Exit Function
' error trap: record the error, then show it or pass it on to the caller
ZinthTrap_ParseAmount:
    If ZinthErr_tfTrap(Err.Number, Err.Description, Err.Source, "sText=" & CStr(sText) & ", cDefault=" & CStr(cDefault), (InStr(" Class UserControl UserDocument ", " Standard ") > 0 Or False) And Not False) Then
        ZinthErr_Pop
        ZinthErr_Raise
    End If
    Resume ZinthExit_ParseAmount
    '+++ Zinth End +++
End Function

' A value kept within lo and hi.
Public Function Clamp(ByVal nValue As Long, ByVal nLo As Long, ByVal nHi As Long) As Long
    '+++ Zinth Begin +++
    ZinthErr_Push ZINTH_MODULE, "Clamp"
    On Error GoTo ZinthTrap_Clamp
    '+++ Zinth End +++
    Clamp = nValue
    If nValue < nLo Or _
       nValue > nHi Then
        Clamp = nLo
        '+++ Zinth Begin +++
        ZinthErr_Pop
        '+++ Zinth End +++
        Exit Function
    End If
    Clamp = nValue
'+++ Zinth Begin +++
ZinthExit_Clamp:
    ZinthErr_Pop
    Exit Function
' error trap: record the error, then show it or pass it on to the caller
ZinthTrap_Clamp:
    If ZinthErr_tfTrap(Err.Number, Err.Description, Err.Source, "nValue=" & CStr(nValue) & ", nLo=" & CStr(nLo) & ", nHi=" & CStr(nHi), (InStr(" Class UserControl UserDocument ", " Standard ") > 0 Or False) And Not False) Then
        ZinthErr_Pop
        ZinthErr_Raise
    End If
    Resume ZinthExit_Clamp
    '+++ Zinth End +++
End Function

' The text the form shows for a balance.
Public Function Describe(ByVal cAmount As Currency) As String
    '+++ Zinth Begin +++
    ZinthErr_Push ZINTH_MODULE, "Describe"
    On Error GoTo ZinthTrap_Describe
    '+++ Zinth End +++
    If cAmount < 0 Then
        Describe = "You're short: it's " & Format$(-cAmount, "0.00") ' the shortfall
    Else
        Describe = "Don't spend it all: " & Format$(cAmount, "0.00")
    End If
'+++ Zinth Begin +++
ZinthExit_Describe:
    ZinthErr_Pop
    Exit Function
' error trap: record the error, then show it or pass it on to the caller
ZinthTrap_Describe:
    If ZinthErr_tfTrap(Err.Number, Err.Description, Err.Source, "cAmount=" & CStr(cAmount), (InStr(" Class UserControl UserDocument ", " Standard ") > 0 Or False) And Not False) Then
        ZinthErr_Pop
        ZinthErr_Raise
    End If
    Resume ZinthExit_Describe
    '+++ Zinth End +++
End Function

' One line of the printed list: the label padded to nWidth, then the amount.
Public Function FormatLine(ByVal sLabel As String, _
                           ByVal cAmount As Currency, _
                           Optional ByVal nWidth As Integer = 30) As String
    '+++ Zinth Begin +++
    ZinthErr_Push ZINTH_MODULE, "FormatLine"
    On Error GoTo ZinthTrap_FormatLine
    '+++ Zinth End +++
    FormatLine = Left$(sLabel & Space$(nWidth), nWidth) & _
                 Format$(cAmount, "#,##0.00")
'+++ Zinth Begin +++
ZinthExit_FormatLine:
    ZinthErr_Pop
    Exit Function
' quiet error trap: record the error in the log only, or pass it on
ZinthTrap_FormatLine:
    If ZinthErr_tfTrapQuiet(Err.Number, Err.Description, Err.Source, "sLabel=" & CStr(sLabel) & ", cAmount=" & CStr(cAmount) & ", nWidth=" & CStr(nWidth), (InStr(" Class UserControl UserDocument ", " Standard ") > 0 Or False) And Not False) Then
        ZinthErr_Pop
        ZinthErr_Raise
    End If
    Resume ZinthExit_FormatLine
    '+++ Zinth End +++
End Function

' How many entries are of the given kind.
Public Function CountKind(aEntries() As TallyEntry, ByVal nKind As TallyKind) As Long
    '+++ Zinth Begin +++
    ZinthErr_Push ZINTH_MODULE, "CountKind"
    On Error GoTo ZinthTrap_CountKind
    '+++ Zinth End +++
	Dim i As Long
	For i = LBound(aEntries) To UBound(aEntries)
		If aEntries(i).nKind = nKind Then CountKind = CountKind + 1
	Next i
'+++ Zinth Begin +++
ZinthExit_CountKind:
    ZinthErr_Pop
    Exit Function
' error trap: record the error, then show it or pass it on to the caller
ZinthTrap_CountKind:
    If ZinthErr_tfTrap(Err.Number, Err.Description, Err.Source, "aEntries()=!" & ", nKind=" & CStr(nKind), (InStr(" Class UserControl UserDocument ", " Standard ") > 0 Or False) And Not False) Then
        ZinthErr_Pop
        ZinthErr_Raise
    End If
    Resume ZinthExit_CountKind
    '+++ Zinth End +++
End Function

' A share in percent, with type-declaration characters as older code has them.
Public Function Percent%(ByVal nPart&, ByVal nWhole&)
    '+++ Zinth Begin +++
    ZinthErr_Push ZINTH_MODULE, "Percent"
    On Error GoTo ZinthTrap_Percent
    '+++ Zinth End +++
    If nWhole& = 0 Then
        '+++ Zinth Begin +++
        ZinthErr_Pop
        '+++ Zinth End +++
        Exit Function
    End If
    Percent% = CInt(nPart& * 100 \ nWhole&)
'+++ Zinth Begin +++
ZinthExit_Percent:
    ZinthErr_Pop
    Exit Function
' error trap: record the error, then show it or pass it on to the caller
ZinthTrap_Percent:
    If ZinthErr_tfTrap(Err.Number, Err.Description, Err.Source, "nPart&=" & CStr(nPart&) & ", nWhole&=" & CStr(nWhole&), (InStr(" Class UserControl UserDocument ", " Standard ") > 0 Or False) And Not False) Then
        ZinthErr_Pop
        ZinthErr_Raise
    End If
    Resume ZinthExit_Percent
    '+++ Zinth End +++
End Function

' Shows the kind of an entry in a label.
Public Sub ShowKind(ByVal nKind As TallyKind, lblTarget As Object)
    '+++ Zinth Begin +++
    ZinthErr_Push ZINTH_MODULE, "ShowKind"
    On Error GoTo ZinthTrap_ShowKind
    '+++ Zinth End +++
    Select Case nKind
        Case tkIncome: lblTarget.Caption = "Income"
        Case tkExpense: lblTarget.Caption = "Expense"
        Case Else
        '+++ Zinth Begin +++
        ZinthErr_Pop
        '+++ Zinth End +++
        Exit Sub
    End Select
    lblTarget.Refresh
'+++ Zinth Begin +++
ZinthExit_ShowKind:
    ZinthErr_Pop
    Exit Sub
' error trap: record the error, then show it or pass it on to the caller
ZinthTrap_ShowKind:
    If ZinthErr_tfTrap(Err.Number, Err.Description, Err.Source, "nKind=" & CStr(nKind) & ", lblTarget=" & TypeName(lblTarget), (InStr(" Class UserControl UserDocument ", " Standard ") > 0 Or False) And Not False) Then
        ZinthErr_Pop
        ZinthErr_Raise
    End If
    Resume ZinthExit_ShowKind
    '+++ Zinth End +++
End Sub

' A running number, kept between calls.
Public Static Function NextNumber() As Long
    '+++ Zinth Begin +++
    ZinthErr_Push ZINTH_MODULE, "NextNumber"
    On Error GoTo ZinthTrap_NextNumber
    '+++ Zinth End +++
    Dim nLast As Long
    nLast = nLast + 1
    NextNumber = nLast
'+++ Zinth Begin +++
ZinthExit_NextNumber:
    ZinthErr_Pop
    Exit Function
' error trap: record the error, then show it or pass it on to the caller
ZinthTrap_NextNumber:
    If ZinthErr_tfTrap(Err.Number, Err.Description, Err.Source, "", (InStr(" Class UserControl UserDocument ", " Standard ") > 0 Or False) And Not False) Then
        ZinthErr_Pop
        ZinthErr_Raise
    End If
    Resume ZinthExit_NextNumber
    '+++ Zinth End +++
End Function

' How often Average has worked out a figure.
Public Function CallCount() As Long
    '+++ Zinth Begin +++
    ZinthErr_Push ZINTH_MODULE, "CallCount"
    On Error GoTo ZinthTrap_CallCount
    '+++ Zinth End +++
    CallCount = m_nCalls
'+++ Zinth Begin +++
ZinthExit_CallCount:
    ZinthErr_Pop
    Exit Function
' quiet error trap: record the error in the log only, or pass it on
ZinthTrap_CallCount:
    If ZinthErr_tfTrapQuiet(Err.Number, Err.Description, Err.Source, "", (InStr(" Class UserControl UserDocument ", " Standard ") > 0 Or False) And Not False) Then
        ZinthErr_Pop
        ZinthErr_Raise
    End If
    Resume ZinthExit_CallCount
    '+++ Zinth End +++
End Function

' Milliseconds since Windows started; timing code calls it, so it stays bare.
Public Function Ticks() As Long
    '+++ Zinth Skip +++ timing code: keep this one bare
    Ticks = GetTickCount()
End Function

' Writes the entries to a file; reports its own failures.
Public Function SaveEntries(ByVal sFile As String, aEntries() As TallyEntry) As Boolean
    Dim nFile As Integer
    Dim i As Long
    On Error GoTo SaveFailed
    nFile = FreeFile
    Open sFile For Output As #nFile
    For i = LBound(aEntries) To UBound(aEntries)
        Write #nFile, aEntries(i).sLabel, aEntries(i).cAmount, aEntries(i).nKind
    Next i
    Close #nFile
    SaveEntries = True
    Exit Function
SaveFailed:
    Close #nFile
    MsgBox "Can't save to " & sFile & ": " & Err.Description, vbExclamation, TALLY_TITLE
End Function

' Deletes a file if it is there.
Public Sub TryDelete(ByVal sFile As String)
    On Error Resume Next
    Kill sFile
End Sub
