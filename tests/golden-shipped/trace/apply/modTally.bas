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

'+++ Zinth Trace Begin +++
Private Const ZINTH_TRACE_MODULE As String = "modTally"
'+++ Zinth Trace End +++

Public Function SumOf(ParamArray vAmounts() As Variant) As Currency
    '+++ Zinth Trace Begin +++
    ZinthTrace_Enter ZINTH_TRACE_MODULE, "SumOf", "vAmounts()=!"
    '+++ Zinth Trace End +++
    Dim v As Variant
    For Each v In vAmounts
        SumOf = SumOf + CCur(v)
    Next v
    '+++ Zinth Trace Begin +++
    ZinthTrace_Leave ZINTH_TRACE_MODULE, "SumOf", "SumOf=" & CStr(SumOf)
    '+++ Zinth Trace End +++
End Function

' The average of nCount amounts; 0 when there are none.
Public Function Average(ByVal cTotal As Currency, ByVal nCount As Long) As Currency
'+++ Zinth Trace Begin +++
ZinthTrace_Enter ZINTH_TRACE_MODULE, "Average", "cTotal=" & CStr(cTotal) & ", nCount=" & CStr(nCount)
'+++ Zinth Trace End +++
10  If nCount = 0 Then
    '+++ Zinth Trace Begin +++
    ZinthTrace_Leave ZINTH_TRACE_MODULE, "Average", "Average=" & CStr(Average)
    '+++ Zinth Trace End +++
    Exit Function
End If
20  Average = cTotal / nCount
30  m_nCalls = m_nCalls + 1
'+++ Zinth Trace Begin +++
ZinthTrace_Leave ZINTH_TRACE_MODULE, "Average", "Average=" & CStr(Average)
'+++ Zinth Trace End +++
End Function

' Reads an amount as the user typed it; "12,50" counts as "12.50".
Public Function ParseAmount(ByVal sText As String, _
                           Optional ByVal cDefault As Currency = 0) As Currency
    '+++ Zinth Trace Begin +++
    ZinthTrace_Enter ZINTH_TRACE_MODULE, "ParseAmount", "sText=" & CStr(sText) & ", cDefault=" & CStr(cDefault)
    '+++ Zinth Trace End +++
    Dim nTries As Integer
Retry:
    nTries = nTries + 1
    If nTries > 2 Then
        ParseAmount = cDefault
        '+++ Zinth Trace Begin +++
        ZinthTrace_Leave ZINTH_TRACE_MODULE, "ParseAmount", "ParseAmount=" & CStr(ParseAmount)
        '+++ Zinth Trace End +++
        Exit Function
    End If
    If IsNumeric(sText) Then
        ParseAmount = CCur(sText)
    Else
        sText = Replace(sText, ",", ".")
        GoTo Retry
    End If
    '+++ Zinth Trace Begin +++
    ZinthTrace_Leave ZINTH_TRACE_MODULE, "ParseAmount", "ParseAmount=" & CStr(ParseAmount)
    '+++ Zinth Trace End +++
End Function

' A value kept within lo and hi.
Public Function Clamp(ByVal nValue As Long, ByVal nLo As Long, ByVal nHi As Long) As Long
    '+++ Zinth Trace Begin +++
    ZinthTrace_Enter ZINTH_TRACE_MODULE, "Clamp", "nValue=" & CStr(nValue) & ", nLo=" & CStr(nLo) & ", nHi=" & CStr(nHi)
    '+++ Zinth Trace End +++
    Clamp = nValue
    If nValue < nLo Or _
       nValue > nHi Then
        Clamp = nLo
        '+++ Zinth Trace Begin +++
        ZinthTrace_Leave ZINTH_TRACE_MODULE, "Clamp", "Clamp=" & CStr(Clamp)
        '+++ Zinth Trace End +++
        Exit Function
    End If
    Clamp = nValue
    '+++ Zinth Trace Begin +++
    ZinthTrace_Leave ZINTH_TRACE_MODULE, "Clamp", "Clamp=" & CStr(Clamp)
    '+++ Zinth Trace End +++
End Function

' The text the form shows for a balance.
Public Function Describe(ByVal cAmount As Currency) As String
    '+++ Zinth Trace Begin +++
    ZinthTrace_Enter ZINTH_TRACE_MODULE, "Describe", "cAmount=" & CStr(cAmount)
    '+++ Zinth Trace End +++
    If cAmount < 0 Then
        Describe = "You're short: it's " & Format$(-cAmount, "0.00") ' the shortfall
    Else
        Describe = "Don't spend it all: " & Format$(cAmount, "0.00")
    End If
    '+++ Zinth Trace Begin +++
    ZinthTrace_Leave ZINTH_TRACE_MODULE, "Describe", "Describe=" & CStr(Describe)
    '+++ Zinth Trace End +++
End Function

' One line of the printed list: the label padded to nWidth, then the amount.
Public Function FormatLine(ByVal sLabel As String, _
                           ByVal cAmount As Currency, _
                           Optional ByVal nWidth As Integer = 30) As String
    '+++ Zinth Trace Begin +++
    ZinthTrace_Enter ZINTH_TRACE_MODULE, "FormatLine", "sLabel=" & CStr(sLabel) & ", cAmount=" & CStr(cAmount) & ", nWidth=" & CStr(nWidth)
    '+++ Zinth Trace End +++
    FormatLine = Left$(sLabel & Space$(nWidth), nWidth) & _
                 Format$(cAmount, "#,##0.00")
    '+++ Zinth Trace Begin +++
    ZinthTrace_Leave ZINTH_TRACE_MODULE, "FormatLine", "FormatLine=" & CStr(FormatLine)
    '+++ Zinth Trace End +++
End Function

' How many entries are of the given kind.
Public Function CountKind(aEntries() As TallyEntry, ByVal nKind As TallyKind) As Long
    '+++ Zinth Trace Begin +++
    ZinthTrace_Enter ZINTH_TRACE_MODULE, "CountKind", "aEntries()=!" & ", nKind=" & CStr(nKind)
    '+++ Zinth Trace End +++
	Dim i As Long
	For i = LBound(aEntries) To UBound(aEntries)
		If aEntries(i).nKind = nKind Then CountKind = CountKind + 1
	Next i
    '+++ Zinth Trace Begin +++
    ZinthTrace_Leave ZINTH_TRACE_MODULE, "CountKind", "CountKind=" & CStr(CountKind)
    '+++ Zinth Trace End +++
End Function

' A share in percent, with type-declaration characters as older code has them.
Public Function Percent%(ByVal nPart&, ByVal nWhole&)
    '+++ Zinth Trace Begin +++
    ZinthTrace_Enter ZINTH_TRACE_MODULE, "Percent", "nPart&=" & CStr(nPart&) & ", nWhole&=" & CStr(nWhole&)
    '+++ Zinth Trace End +++
    If nWhole& = 0 Then
        '+++ Zinth Trace Begin +++
        ZinthTrace_Leave ZINTH_TRACE_MODULE, "Percent", "Percent=" & CStr(Percent)
        '+++ Zinth Trace End +++
        Exit Function
    End If
    Percent% = CInt(nPart& * 100 \ nWhole&)
    '+++ Zinth Trace Begin +++
    ZinthTrace_Leave ZINTH_TRACE_MODULE, "Percent", "Percent=" & CStr(Percent)
    '+++ Zinth Trace End +++
End Function

' Shows the kind of an entry in a label.
Public Sub ShowKind(ByVal nKind As TallyKind, lblTarget As Object)
    '+++ Zinth Trace Begin +++
    ZinthTrace_Enter ZINTH_TRACE_MODULE, "ShowKind", "nKind=" & CStr(nKind) & ", lblTarget=" & TypeName(lblTarget)
    '+++ Zinth Trace End +++
    Select Case nKind
        Case tkIncome: lblTarget.Caption = "Income"
        Case tkExpense: lblTarget.Caption = "Expense"
        Case Else
        '+++ Zinth Trace Begin +++
        ZinthTrace_Leave ZINTH_TRACE_MODULE, "ShowKind", ""
        '+++ Zinth Trace End +++
        Exit Sub
    End Select
    lblTarget.Refresh
    '+++ Zinth Trace Begin +++
    ZinthTrace_Leave ZINTH_TRACE_MODULE, "ShowKind", ""
    '+++ Zinth Trace End +++
End Sub

' A running number, kept between calls.
Public Static Function NextNumber() As Long
    '+++ Zinth Trace Begin +++
    ZinthTrace_Enter ZINTH_TRACE_MODULE, "NextNumber", ""
    '+++ Zinth Trace End +++
    Dim nLast As Long
    nLast = nLast + 1
    NextNumber = nLast
    '+++ Zinth Trace Begin +++
    ZinthTrace_Leave ZINTH_TRACE_MODULE, "NextNumber", "NextNumber=" & CStr(NextNumber)
    '+++ Zinth Trace End +++
End Function

' How often Average has worked out a figure.
Public Function CallCount() As Long
    '+++ Zinth Trace Begin +++
    ZinthTrace_Enter ZINTH_TRACE_MODULE, "CallCount", ""
    '+++ Zinth Trace End +++
    CallCount = m_nCalls
    '+++ Zinth Trace Begin +++
    ZinthTrace_Leave ZINTH_TRACE_MODULE, "CallCount", "CallCount=" & CStr(CallCount)
    '+++ Zinth Trace End +++
End Function

' Milliseconds since Windows started; timing code calls it, so it stays bare.
Public Function Ticks() As Long
    '+++ Zinth Skip +++ timing code: keep this one bare
    Ticks = GetTickCount()
End Function

' Writes the entries to a file; reports its own failures.
Public Function SaveEntries(ByVal sFile As String, aEntries() As TallyEntry) As Boolean
    '+++ Zinth Trace Begin +++
    ZinthTrace_Enter ZINTH_TRACE_MODULE, "SaveEntries", "sFile=" & CStr(sFile) & ", aEntries()=!"
    '+++ Zinth Trace End +++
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
    '+++ Zinth Trace Begin +++
    ZinthTrace_Leave ZINTH_TRACE_MODULE, "SaveEntries", "SaveEntries=" & CStr(SaveEntries)
    '+++ Zinth Trace End +++
    Exit Function
SaveFailed:
    Close #nFile
    MsgBox "Can't save to " & sFile & ": " & Err.Description, vbExclamation, TALLY_TITLE
    '+++ Zinth Trace Begin +++
    ZinthTrace_Leave ZINTH_TRACE_MODULE, "SaveEntries", "SaveEntries=" & CStr(SaveEntries)
    '+++ Zinth Trace End +++
End Function

' Deletes a file if it is there.
Public Sub TryDelete(ByVal sFile As String)
    '+++ Zinth Trace Begin +++
    ZinthTrace_Enter ZINTH_TRACE_MODULE, "TryDelete", "sFile=" & CStr(sFile)
    '+++ Zinth Trace End +++
    On Error Resume Next
    Kill sFile
    '+++ Zinth Trace Begin +++
    ZinthTrace_Leave ZINTH_TRACE_MODULE, "TryDelete", ""
    '+++ Zinth Trace End +++
End Sub
