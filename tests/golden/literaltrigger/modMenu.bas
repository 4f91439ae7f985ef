Attribute VB_Name = "modMenu"
Option Explicit
Public Const MENU_QUIT = "Exit Submenu"

Public Sub Quit(ByVal bAsk As Boolean)
    If bAsk Then MsgBox "Exit Sub? Not yet."
    Unload frmMain
End Sub

Public Sub Leave()
    If MENU_QUIT = "" Then Exit Sub Else Debug.Print "x"
End Sub
