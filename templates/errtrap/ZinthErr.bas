Attribute VB_Name = "modZinthErr"
'============================================================================
' modZinthErr - runtime of the Zinth error-trapping template (errtrap.rig)
'----------------------------------------------------------------------------
' An Apply of errtrap.rig adds this module to the project and inserts calls
' to it into every procedure it rigs:
'
'   ZinthErr_Push       on entry: puts module and procedure on the stack
'   ZinthErr_Pop        on every way out: takes the procedure off again
'   ZinthErr_tfTrap     in the error trap: records the error with the call
'                       stack and the procedure's arguments, appends it to
'                       the error log, and either shows it or, when the
'                       template passes it on, keeps it for ZinthErr_Raise
'   ZinthErr_Raise      raises the kept error again, to the caller
'   ZinthErr_tfTrapQuiet  the same, but never shows it (used for Timer,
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
' Passing errors on: errtrap.rig passes an error trapped in a class module
' or user control, and in a procedure that raises errors itself, on to the
' caller (after recording it here, with the call stack where it happened):
' a caller of a class method must learn that the call failed. The caller's
' own trap then shows it, once, with the stack of the place it came from.
'
' This module is never rigged itself: Zinth leaves every module alone that
' holds the line below, whichever template it applies. A Remove of
' errtrap.rig takes it out of the project again once no code calls it.
'+++ Zinth Runtime +++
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

' The error being passed on to the callers, and its report.
Private m_tfPassing As Boolean
Private m_nNumber As Long
Private m_sDescription As String
Private m_sSource As String
Private m_sReport As String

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
' Records an error trapped in the innermost procedure. sArgs holds the
' procedure's arguments as name=value pairs ("!" for values that cannot be
' shown as text). The first trap that sees an error writes it to the error
' log with the call stack. With tfPassOn the error is kept for
' ZinthErr_Raise, which gives it to the caller; otherwise it is shown (the
' report of the place where it happened), unless the run is unattended.
' Returns tfPassOn.
'----------------------------------------------------------------------------
Public Function ZinthErr_tfTrap(ByVal nNumber As Long, ByVal sDescription As String, _
                                ByVal sSource As String, ByVal sArgs As String, _
                                ByVal tfPassOn As Boolean) As Boolean
    On Error Resume Next
    priRecord nNumber, sDescription, sSource, sArgs, tfPassOn
    If Not tfPassOn And Not ZinthErr_tfUnattended Then
        MsgBox "An error occurred:" & vbCrLf & vbCrLf & m_sReport & vbCrLf & _
               "It has been written to " & ZinthErr_sLogFile() & ".", _
               vbExclamation Or vbOKOnly, App.Title
    End If
    ZinthErr_tfTrap = tfPassOn
End Function

'----------------------------------------------------------------------------
' Raises the error that ZinthErr_tfTrap kept, again, in the procedure that
' calls this one: from inside its error trap, so that it reaches its caller.
'----------------------------------------------------------------------------
Public Sub ZinthErr_Raise()
    Err.Raise m_nNumber, m_sSource, m_sDescription
End Sub

'----------------------------------------------------------------------------
' Records and shows an error; kept for code that an earlier errtrap.rig
' merged into a project.
'----------------------------------------------------------------------------
Public Sub ZinthErr_Trap(ByVal nNumber As Long, ByVal sDescription As String, _
                         ByVal sSource As String, ByVal sArgs As String)
    ZinthErr_tfTrap nNumber, sDescription, sSource, sArgs, False
End Sub

'----------------------------------------------------------------------------
' Records an error like ZinthErr_tfTrap, but never shows it: used for Timer,
' Resize, Paint and similar events and for very short procedures, where a
' message box would only bring the error back at once or bury the user.
'----------------------------------------------------------------------------
Public Function ZinthErr_tfTrapQuiet(ByVal nNumber As Long, ByVal sDescription As String, _
                                     ByVal sSource As String, ByVal sArgs As String, _
                                     ByVal tfPassOn As Boolean) As Boolean
    On Error Resume Next
    priRecord nNumber, sDescription, sSource, sArgs, tfPassOn
    ZinthErr_tfTrapQuiet = tfPassOn
End Function

'----------------------------------------------------------------------------
' Records an error in the log only; kept for code that an earlier errtrap.rig
' merged into a project.
'----------------------------------------------------------------------------
Public Sub ZinthErr_TrapQuiet(ByVal nNumber As Long, ByVal sDescription As String, _
                              ByVal sSource As String, ByVal sArgs As String)
    ZinthErr_tfTrapQuiet nNumber, sDescription, sSource, sArgs, False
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
' Writes an error to the log, unless it is the one being passed on (which the
' trap where it happened has written, with the stack of that place), and
' keeps it for ZinthErr_Raise.
'----------------------------------------------------------------------------
Private Sub priRecord(ByVal nNumber As Long, ByVal sDescription As String, _
                      ByVal sSource As String, ByVal sArgs As String, _
                      ByVal tfPassOn As Boolean)
    On Error Resume Next
    If Not (m_tfPassing And nNumber = m_nNumber) Then
        m_sReport = priReport(nNumber, sDescription, sSource, sArgs)
        priAppendToLog m_sReport
    End If
    m_nNumber = nNumber
    m_sDescription = sDescription
    m_sSource = sSource
    m_tfPassing = tfPassOn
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
