# The type menu on selections of several kinds: reset type is offered for
# a mix of forced columns but changes nothing while neither set holds the
# whole selection; forcing a selection that holds a column forced the
# other way puts that column in both sets, and both options list it.
type window menu append item "ovUser" "ImportText" "DB import_delimited_dlg"
key Return
wait
menu ImportText
click ImportDelimited/filename
type importdelim/semi.txt
key Return
state ImportDelimited/tableView
click ImportDelimited/tableView 0 1
rclick ImportDelimited/tableView 0 1
menu forceString
click ImportDelimited/tableView 0 2
rclick ImportDelimited/tableView 0 2
menu forceNumeric
state ImportDelimited/tableView
rclick ImportDelimited/tableView 0 3
menu selectAll
rclick ImportDelimited/tableView 0 3
state ImportDelimited/forceNumeric
state ImportDelimited/forceString
state ImportDelimited/forceDefault
menu forceDefault
state ImportDelimited/tableView
rclick ImportDelimited/tableView 0 3
menu selectAll
rclick ImportDelimited/tableView 0 3
menu forceString
state ImportDelimited/tableView
click ImportDelimited/ok
wait
typed
# The import made variables; dropping them leaves nothing to ask about.
click main/commandView
type drop _all
key Return
wait
# Resetting every type empties both sets.
menu ImportText
click ImportDelimited/filename
type importdelim/semi.txt
key Return
state ImportDelimited/tableView
rclick ImportDelimited/tableView 0 1
menu resetToDefaultTypes
state ImportDelimited/tableView
click ImportDelimited/ok
wait
typed
