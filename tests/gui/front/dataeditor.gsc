# The Data Editor in front: Edit > Select All and Ctrl+A in the grid
# select every cell, as its menu does; Zoom is its text size.
type set obs 3
key Return
wait
type generate x = _n
key Return
wait
type edit
key Return
wait
state menu/editMenu/selectAll
state menu/viewMenu/zoomIn
menu menu/editMenu/selectAll
state DataEditor
click main/commandView
type edit
key Return
wait
key Ctrl+A
state DataEditor
state menu/fileMenu/performClose
menu menu/fileMenu/performClose
state DataEditor
