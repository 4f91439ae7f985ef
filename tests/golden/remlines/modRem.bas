Attribute VB_Name = "modRem"
Option Explicit

Public Sub Greet()
    Rem Works like Function Calc(n) but greets
    Dim s As String
    s = "Hi": Rem Exit Sub is not needed here
    REM Sub Inner() is gone
End Sub
