# The delimited import preview pages 250 columns at a time: 251 data
# columns give a pager over a second page of one column, and forcing a
# column there forces its number on the whole file. A preview that fails
# tells why in an alert and leaves nothing behind.
type window menu append item "ovUser" "ImportText" "DB import_delimited_dlg"
key Return
wait
menu ImportText
click ImportDelimited/filename
type importdelim/wide.csv
key Return
show ImportDelimited/m_txtRange
state ImportDelimited/previous
state ImportDelimited/next
grab ImportDelimited import-delimited
click ImportDelimited/next
show ImportDelimited/m_txtRange
state ImportDelimited/previous
state ImportDelimited/next
state ImportDelimited/tableView
show ImportDelimited/tableView
click ImportDelimited/tableView 0 1
rclick ImportDelimited/tableView 0 1
menu forceString
state ImportDelimited/tableView
show ImportDelimited/tableView
click ImportDelimited/previous
show ImportDelimited/m_txtRange
click ImportDelimited/ok
wait
typed
# A first row past the end of the file: the preview's own reason in an
# alert, the macro that carried it deleted, the table empty.
menu ImportText
click ImportDelimited/filename
type importdelim/people.csv
key Return
click ImportDelimited/setRangeAction
click ImportDelimited/useFirstRowRange
pick ImportDelimited/firstRowRange 90
answer OK
click ImportDelimited/rangeOk
alerts
state ImportDelimited/tableView
show ImportDelimited/tableView
click main/commandView
type display "[$S_OvImportDelimitedPreviewMsg]"
key Return
wait
# A path the command line cannot read back is refused with a beep and
# nothing typed; a dollar sign is kept from expansion.
click ImportDelimited/filename
key Ctrl+A
type importdelim/a"'b.csv
key Return
click ImportDelimited/ok
beeps
typed
state ImportDelimited
click ImportDelimited/filename
key Ctrl+A
type importdelim/$x.csv
key Return
click ImportDelimited/ok
wait
typed
show main/winInfoView
