Attribute VB_Name = "modZinthErr"
'============================================================================
' modZinthErr - runtime of the Zinth error-trapping template (errtrap.rig)
'----------------------------------------------------------------------------
' An Apply of errtrap.rig adds this module to the project and inserts calls
' to it into every procedure it rigs:
'
'   ZinthErr_Push       on entry: puts module and procedure on the stack
'   ZinthErr_Pop        on every way out: takes the procedure off again
'   ZinthErr_Trap       in the error trap: records the error with the call
'                       stack and the procedure's arguments, appends it to
'                       the error log and shows it
'   ZinthErr_TrapQuiet  the same, but never shows it (used for Timer,
'                       Resize, Paint and similar events, where a message
'                       box would only bring the error back at once)
'
' The error log is a text file beside the program, named after it: Tally.exe
' writes Tally_errors.txt. ZinthErr_sLogFile tells where it is and
' ZinthErr_SetLogFile moves it.
'
' Unattended runs (a scheduled job, a program without a user at the screen):
' set ZinthErr_tfUnattended = True early, for example in Sub Main. Errors are
' then written to the log and never shown.
'
' This module is never rigged itself, and a Remove of errtrap.rig takes it
' out of the project again. Zinth adds it by its path beside the template,
' so change the template's copy, not one in a project.
'============================================================================
Option Explicit

' True: write errors to the log only; never show a message.
Public ZinthErr_tfUnattended As Boolean

' One entry of the procedure stack.
Private Type ZinthErrFrame
    sModule As String
    sProc As String
End Type

' The stack grows in steps of this many entries.
Private Const ZINTHERR_GROW As Long = 32

Private m_aFrames() As ZinthErrFrame
Private m_nCapacity As Long
Private m_nDepth As Long
Private m_sLogFile As String

'----------------------------------------------------------------------------
' Puts a procedure on the stack. The begin block of every rigged procedure
' calls it before anything else runs.
'----------------------------------------------------------------------------
Public Sub ZinthErr_Push(ByVal sModule As String, ByVal sProc As String)
    On Error Resume Next
    If m_nDepth >= m_nCapacity Then
        m_nCapacity = m_nCapacity + ZINTHERR_GROW
        ReDim Preserve m_aFrames(1 To m_nCapacity)
    End If
    m_nDepth = m_nDepth + 1
    m_aFrames(m_nDepth).sModule = sModule
    m_aFrames(m_nDepth).sProc = sProc
End Sub

'----------------------------------------------------------------------------
' Takes the innermost procedure off the stack. Rigged procedures call it on
' every way out: before each Exit, at their end and after an error.
'----------------------------------------------------------------------------
Public Sub ZinthErr_Pop()
    If m_nDepth > 0 Then
        m_nDepth = m_nDepth - 1
    End If
End Sub

'----------------------------------------------------------------------------
' Records an error trapped in the innermost procedure: writes it to the
' error log and shows it, unless the run is unattended. sArgs holds the
' procedure's arguments as name=value pairs ("!" for values that cannot be
' shown as text, "?" for optional arguments that were left out).
'----------------------------------------------------------------------------
Public Sub ZinthErr_Trap(ByVal nNumber As Long, ByVal sDescription As String, _
                         ByVal sSource As String, ByVal sArgs As String)
    Dim sReport As String
    On Error Resume Next
    sReport = priReport(nNumber, sDescription, sSource, sArgs)
    priAppendToLog sReport
    If Not ZinthErr_tfUnattended Then
        MsgBox "An error occurred:" & vbCrLf & vbCrLf & sReport & vbCrLf & _
               "It has been written to " & ZinthErr_sLogFile() & ".", _
               vbExclamation Or vbOKOnly, App.Title
    End If
End Sub

'----------------------------------------------------------------------------
' Records an error like ZinthErr_Trap, but only in the error log.
'----------------------------------------------------------------------------
Public Sub ZinthErr_TrapQuiet(ByVal nNumber As Long, ByVal sDescription As String, _
                              ByVal sSource As String, ByVal sArgs As String)
    On Error Resume Next
    priAppendToLog priReport(nNumber, sDescription, sSource, sArgs)
End Sub

'----------------------------------------------------------------------------
' The procedure stack as text, innermost procedure first, one per line.
'----------------------------------------------------------------------------
Public Function ZinthErr_sStack() As String
    Dim i As Long
    Dim sStack As String
    For i = m_nDepth To 1 Step -1
        sStack = sStack & "    " & m_aFrames(i).sModule & "." & m_aFrames(i).sProc & vbCrLf
    Next i
    ZinthErr_sStack = sStack
End Function

'----------------------------------------------------------------------------
' How many procedures are on the stack now.
'----------------------------------------------------------------------------
Public Function ZinthErr_nDepth() As Long
    ZinthErr_nDepth = m_nDepth
End Function

'----------------------------------------------------------------------------
' The error log's file spec: the one set with ZinthErr_SetLogFile, else the
' program's directory and name followed by "_errors.txt".
'----------------------------------------------------------------------------
Public Function ZinthErr_sLogFile() As String
    If Len(m_sLogFile) = 0 Then
        m_sLogFile = App.Path
        If Right$(m_sLogFile, 1) <> "\" Then
            m_sLogFile = m_sLogFile & "\"
        End If
        m_sLogFile = m_sLogFile & App.EXEName & "_errors.txt"
    End If
    ZinthErr_sLogFile = m_sLogFile
End Function

'----------------------------------------------------------------------------
' Moves the error log; an empty spec brings back the default.
'----------------------------------------------------------------------------
Public Sub ZinthErr_SetLogFile(ByVal sFileSpec As String)
    m_sLogFile = sFileSpec
End Sub

'----------------------------------------------------------------------------
' The text of one error: number and description, where it was trapped with
' the arguments, its source and the call stack.
'----------------------------------------------------------------------------
Private Function priReport(ByVal nNumber As Long, ByVal sDescription As String, _
                           ByVal sSource As String, ByVal sArgs As String) As String
    Dim sWhere As String
    Dim sReport As String
    If m_nDepth > 0 Then
        sWhere = m_aFrames(m_nDepth).sModule & "." & m_aFrames(m_nDepth).sProc
    Else
        sWhere = "(outside the rigged procedures)"
    End If
    sReport = "Error " & CStr(nNumber) & ": " & sDescription & vbCrLf
    sReport = sReport & "In: " & sWhere & "(" & sArgs & ")" & vbCrLf
    sReport = sReport & "Source: " & sSource & vbCrLf
    sReport = sReport & "Call stack, innermost first:" & vbCrLf & ZinthErr_sStack()
    priReport = sReport
End Function

'----------------------------------------------------------------------------
' Appends one error to the error log, under a line with date, time and the
' program's name and version. A log that cannot be written must not stop
' the program: the failure is passed over.
'----------------------------------------------------------------------------
Private Sub priAppendToLog(ByVal sReport As String)
    Dim nFile As Integer
    On Error Resume Next
    nFile = FreeFile
    Open ZinthErr_sLogFile() For Append As #nFile
    Print #nFile, String$(60, "-")
    Print #nFile, Format$(Now, "yyyy-mm-dd hh:nn:ss") & "  " & App.Title & " " & _
                  CStr(App.Major) & "." & CStr(App.Minor) & "." & CStr(App.Revision)
    Print #nFile, sReport;
    Close #nFile
End Sub
