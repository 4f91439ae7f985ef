Attribute VB_Name = "modOld"
Option Explicit
'<<Rig>>
Private Const MODULE_ID = "modOld"
'<</Rig>>

Private mnCount As Long

Public Property Get Count() As Long
'<<Rig>>
   Push "Count_Get"
'<</Rig>>
Attribute Count.VB_UserMemId = 0
	Count = mnCount
	'<<Rig>>
	Pop
	'<</Rig>>
End Property

Private Sub Short()
End Sub

Private Sub Longer(ByVal n As Long)
	If n < 0 Then Exit Sub
	n = n + 1
	Debug.Print n
End Sub

Private Sub Manual()
	'NoRig: written by hand
	Exit Sub
End Sub
