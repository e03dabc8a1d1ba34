# A long search pumps the window's events: Done pressed meanwhile stops it
# (no hit, the cell where it was) and keeps the bar; closing the window
# meanwhile stops it too, and the grid outlives the search.
type set obs 1000
key Return
type forvalues i = 1/9 {
key Return
type generate x`i' = _n
key Return
type }
key Return
type browse
key Return
wait
menu findAction:1
type no such text
delater click DataEditor/findView/doneButton
key Return
defind
state DataEditor/findView
state DataEditor/gridView
# Escape in the grid while a search runs only stops it; the grid takes
# no other key meanwhile.
delater escape DataEditor/gridView
menu findAction:2
defind
state DataEditor/findView
click DataEditor/findView/doneButton
state DataEditor/findView
menu findAction:1
delater close DataEditor
key Return
defind
click main/commandView
type sum x1
key Return
wait
show main/reviewView
