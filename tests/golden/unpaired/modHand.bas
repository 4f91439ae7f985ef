Attribute VB_Name = "modHand"
Option Explicit

Public Sub Edited()
    '+++ Zinth Begin +++
    rigerr_Push "modHand", "Edited"
    Debug.Print "edited by hand"
End Sub

Public Sub Intact()
    Debug.Print "intact"
End Sub

Public Sub Stray()
    Debug.Print "stray"
    '+++ Zinth End +++
End Sub
