Attribute VB_Name = "modZinthTrace"
'============================================================================
' modZinthTrace - runtime of the Zinth tracing template (trace.rig)
'----------------------------------------------------------------------------
' An Apply of trace.rig adds this module to the project and inserts calls to
' it into every procedure it rigs:
'
'   ZinthTrace_Enter   on entry: writes the call with its arguments
'   ZinthTrace_Leave   before every Exit and at the end: writes the return
'                      value (for functions and Property Get)
'
' The trace is a text file beside the program, named after it: Tally.exe
' writes Tally_trace.txt. Each line starts with the seconds since midnight;
' calls are indented by their depth:
'
'   36125.310 > frmTally.cmdAdd_Click()
'   36125.311   > modTally.ParseAmount(sText=12.50, cDefault=?)
'   36125.311   < modTally.ParseAmount = 12.5
'   36125.312 < frmTally.cmdAdd_Click
'
' ZinthTrace_tfOff = True stops tracing; ZinthTrace_SetFile moves the file.
' Every line is written and closed at once, so the trace is complete up to
' the moment a program stops, but a traced program runs slower.
'
' This module is never rigged itself: Zinth leaves every module alone that
' holds the line below, whichever template it applies.
'+++ Zinth Runtime +++
'============================================================================
Option Explicit

' True: write nothing.
Public ZinthTrace_tfOff As Boolean

Private Const ZINTHTRACE_GROW As Long = 32

' The procedures entered and not yet left, innermost last.
Private m_asOpen() As String
Private m_nCapacity As Long
Private m_nDepth As Long
Private m_sFile As String

'----------------------------------------------------------------------------
' Writes the call of a procedure with its arguments (name=value pairs) and
' makes the following calls one step deeper.
'----------------------------------------------------------------------------
Public Sub ZinthTrace_Enter(ByVal sModule As String, ByVal sProc As String, _
                            ByVal sArgs As String)
    On Error Resume Next
    If ZinthTrace_tfOff Then Exit Sub
    priWrite "> " & sModule & "." & sProc & "(" & sArgs & ")"
    If m_nDepth >= m_nCapacity Then
        m_nCapacity = m_nCapacity + ZINTHTRACE_GROW
        ReDim Preserve m_asOpen(1 To m_nCapacity)
    End If
    m_nDepth = m_nDepth + 1
    m_asOpen(m_nDepth) = sModule & "." & sProc
End Sub

'----------------------------------------------------------------------------
' Writes the return of a procedure, with its return value when it has one
' (sResult is then "Name=value"). A procedure that an error left without a
' return is closed here too, so the depth stays right.
'----------------------------------------------------------------------------
Public Sub ZinthTrace_Leave(ByVal sModule As String, ByVal sProc As String, _
                            ByVal sResult As String)
    Dim sName As String
    Dim i As Long
    On Error Resume Next
    If ZinthTrace_tfOff Then Exit Sub
    sName = sModule & "." & sProc
    For i = m_nDepth To 1 Step -1
        If m_asOpen(i) = sName Then
            m_nDepth = i - 1
            Exit For
        End If
    Next i
    If Len(sResult) > 0 Then
        sName = sName & " = " & Mid$(sResult, InStr(sResult, "=") + 1)
    End If
    priWrite "< " & sName
End Sub

'----------------------------------------------------------------------------
' The trace file's spec: the one set with ZinthTrace_SetFile, else the
' program's directory and name followed by "_trace.txt".
'----------------------------------------------------------------------------
Public Function ZinthTrace_sFile() As String
    If Len(m_sFile) = 0 Then
        m_sFile = App.Path
        If Right$(m_sFile, 1) <> "\" Then
            m_sFile = m_sFile & "\"
        End If
        m_sFile = m_sFile & App.EXEName & "_trace.txt"
    End If
    ZinthTrace_sFile = m_sFile
End Function

'----------------------------------------------------------------------------
' Moves the trace file; an empty spec brings back the default.
'----------------------------------------------------------------------------
Public Sub ZinthTrace_SetFile(ByVal sFileSpec As String)
    m_sFile = sFileSpec
End Sub

'----------------------------------------------------------------------------
' Appends one line: the time, the indentation of the current depth, the text.
'----------------------------------------------------------------------------
Private Sub priWrite(ByVal sText As String)
    Dim nFile As Integer
    On Error Resume Next
    nFile = FreeFile
    Open ZinthTrace_sFile() For Append As #nFile
    Print #nFile, Format$(Timer, "0.000") & " " & Space$(2 * m_nDepth) & sText
    Close #nFile
End Sub
