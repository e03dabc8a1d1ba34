# The Snapshots window lists the snapshots and types a snapshot command
# for each action: save with the label asked in a sheet, label, restore
# and erase (every row chosen: erase _all).
type set obs 3
key Return
type generate x = 1
key Return
type snapshot save, label("one")
key Return
type save mine
key Return
type snapshot save
key Return
type snapshot save
key Return
type snapshot save
key Return
type snapshot erase 3
key Return
type browse
key Return
wait
click DataEditor/toolbar/Snapshots
# Snapshots 1, 2 and 4 left with the counter at 5.
state Snapshots/tableView
state Snapshots/removeButton
# Add: the label is preset for number 5; OK with a label, then empty, then
# one holding double quotes; Cancel types nothing.
click Snapshots/addButton
show Snapshots/labelDialog/labelField
click Snapshots/labelDialog/labelField
key Ctrl+A
type first
click Snapshots/labelDialog/ok
wait
typed
click Snapshots/addButton
click Snapshots/labelDialog/labelField
key Ctrl+A
key Backspace
click Snapshots/labelDialog/ok
wait
typed
click Snapshots/addButton
click Snapshots/labelDialog/labelField
key Ctrl+A
type x "y"
click Snapshots/labelDialog/ok
wait
typed
click Snapshots/addButton
click Snapshots/labelDialog/cancel
typed
# A label no command line can hold is refused with a beep.
click Snapshots/addButton
click Snapshots/labelDialog/labelField
key Ctrl+A
type a"'b
click Snapshots/labelDialog/ok
beeps
typed
state Snapshots/tableView
# A label edited; the same text again types nothing.
desnap_edit 2 new
wait
typed
desnap_edit 2 new
typed
# One row: Label and Restore; Restore asks first.
desnap_select 2
state Snapshots/restoreButton
state Snapshots/labelButton
answer 1000
click Snapshots/restoreButton
wait
alerts
typed
# The rows of 2 and 4, then all rows.
desnap_select 2 3
state Snapshots/restoreButton
answer 1000
click Snapshots/removeButton
wait
alerts
typed
state Snapshots/tableView
desnap_select 1 2 3 4
answer 1001
click Snapshots/removeButton
alerts
typed
grab Snapshots de-snapshots
answer 1000
click Snapshots/removeButton
wait
typed
state Snapshots/tableView
# At the counter's limit Add is disabled.
desnap_counter 10000
state Snapshots/addButton
desnap_counter 0
state Snapshots/addButton
