# Clicks, keys and the in-cell editor: a typed cell below the data adds
# the observations first; text into a numeric variable is refused.
type set obs 3
key Return
type generate x = _n
key Return
type edit
key Return
wait
click DataEditor/gridView 5 1
type 12
key Return
wait
typed
state DataEditor/gridView
show DataEditor/gridView
click DataEditor/gridView 2 1
answer 1000
type abc
key Return
alerts
typed
state DataEditor/cellEditor
# A dataset file dropped on the grid is opened; the extension is compared
# exactly, so DTA is refused.
click main/commandView
type save dropped.dta
key Return
type save dropped.DTA
key Return
type clear
key Return
wait
drop DataEditor/gridView dropped.DTA
drop DataEditor/gridView dropped.dta
wait
show DataEditor/gridView
