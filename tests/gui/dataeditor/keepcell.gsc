# A save, a snapshot saved (typed, or added in the Snapshots window) and a
# preserve replace no data: the Data Editor keeps its current cell (row 13
# of the second variable). Only a dataset that replaces the one shown (use,
# restore) starts the grid again at its first cell.
type set obs 40
key Return
type generate x = _n
key Return
type generate y = 2*_n
key Return
type edit
key Return
wait
click DataEditor/gridView 13 2
state DataEditor/gridView
click main/commandView
type snapshot save, label("s1")
key Return
wait
state DataEditor/gridView
click DataEditor/toolbar/Snapshots
click Snapshots/addButton
click Snapshots/labelDialog/ok
wait
typed
state DataEditor/gridView
click main/commandView
type save kept, replace
key Return
wait
state DataEditor/gridView
click main/commandView
type preserve
key Return
wait
state DataEditor/gridView
click main/commandView
type restore
key Return
wait
state DataEditor/gridView
