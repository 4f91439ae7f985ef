Attribute VB_Name = "modLong"
Option Explicit

Public Sub Address(Optional ByVal sCustomerAddressLine01 As String = "n/a", Optional ByVal sCustomerAddressLine02 As String = "n/a", Optional ByVal sCustomerAddressLine03 As String = "n/a", Optional ByVal sCustomerAddressLine04 As String = "n/a", _
                   Optional ByVal sCustomerAddressLine05 As String = "n/a", Optional ByVal sCustomerAddressLine06 As String = "n/a", Optional ByVal sCustomerAddressLine07 As String = "n/a", Optional ByVal sCustomerAddressLine08 As String = "n/a", _
                   Optional ByVal sCustomerAddressLine09 As String = "n/a", Optional ByVal sCustomerAddressLine10 As String = "n/a", Optional ByVal sCustomerAddressLine11 As String = "n/a", Optional ByVal sCustomerAddressLine12 As String = "n/a", _
                   Optional ByVal sCustomerAddressLine13 As String = "n/a", Optional ByVal sCustomerAddressLine14 As String = "n/a", Optional ByVal sCustomerAddressLine15 As String = "n/a", Optional ByVal sCustomerAddressLine16 As String = "n/a", _
                   Optional ByVal sCustomerAddressLine17 As String = "n/a", Optional ByVal sCustomerAddressLine18 As String = "n/a", Optional ByVal sCustomerAddressLine19 As String = "n/a", Optional ByVal sCustomerAddressLine20 As String = "n/a")
    Debug.Print sCustomerAddressLine01
End Sub
