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
# Reload from Disk keeps the bookmarks of the lines the file still has,
# where those lines are now (a line added above moves them down, a line
# that is there twice keeps its own); a line changed loses its bookmark.
click main/commandView
type copy gui/reload/before.do marks.do, replace
key Return
type doedit marks.do
key Return
wait
select DoEdit/textView 2:0 2:0
menu toggleBookmark
select DoEdit/textView 3:0 3:0
menu toggleBookmark
select DoEdit/textView 5:0 5:0
menu toggleBookmark
select DoEdit/textView 7:0 7:0
menu toggleBookmark
state DoEdit/textView
click main/commandView
type copy gui/reload/after.do marks.do, replace
key Return
wait
answer 1000
click DoEdit/textView
wait
alerts
show DoEdit/textView
state DoEdit/textView
