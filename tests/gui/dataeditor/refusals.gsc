# A refused browse leaves the keyboard in the Command pane: the commands
# typed next run. A one-word paste taken as a names row renames the
# variable, with its note. The Snapshots label sheet takes the keyboard
# as it opens. File > Print prints the Data Editor's grid.
type set obs 3
key Return
wait
type generate x = _n
key Return
wait
type browse in -2/l
key Return
wait
click main/commandView
type browse x, nolab label
key Return
wait
type display "first"
key Return
wait
type display "second"
key Return
wait
show main/winInfoView
answer Return
type edit
key Return
wait
desel DataEditor/gridView 1 2 1 2
show DataEditor/location
clip set abc
answer "Variable Names"
menu paste
wait
alerts
show main/winInfoView
click main/commandView
type describe
key Return
wait
show main/winInfoView
# File > Print with the Data Editor in front: the grid, renamed, prints.
menu dataEditorWindowAction
panel g.pdf
menu menu/printMenu/printDataEditor
click main/commandView
type shell pdftotext -layout g.pdf - | grep -E "abc|^ *[0-9]+ +[0-9]+ *$" | tr -s " " > g.txt
key Return
wait
type type g.txt
key Return
wait
show main/winInfoView
# Add, then a label typed straight away and Return: the sheet's field had
# the keyboard.
menu dataEditorWindowAction
click DataEditor/toolbar/Snapshots
click Snapshots/addButton
type first
key Return
wait
typed
