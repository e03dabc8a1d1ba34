# The saves the editor makes on the user's behalf ask about a file that
# another program changed or removed too: closing an edited script with
# Save, and Do with the script saved first. Keep My Text writes the
# editor's text; Reload from Disk writes nothing, reads the file again and
# goes no further (the tab stays, nothing runs).
type doedit c1.do
key Return
wait
click DoEdit/textView
type display 1
outside replace c1.do display 2
answer Return
answer 1001
menu performClose
wait
alerts
head c1.do 100
state DoEdit
type doedit c2.do
key Return
wait
click DoEdit/textView
type display 1
outside replace c2.do display 2
answer Return
answer 1000
menu performClose
wait
alerts
head c2.do 100
show DoEdit/tabBar
show DoEdit/textView
# Do, with the script saved first
prefs saveBeforeDoRun 1
click DoEdit/textView
key Ctrl+End
type display 3
outside append c2.do display 4
answer 1000
menu doOrRun:0
wait
alerts
head c2.do 100
click DoEdit/textView
key Ctrl+End
type display 5
outside append c2.do display 6
answer 1001
menu doOrRun:0
wait
alerts
head c2.do 100
typed
