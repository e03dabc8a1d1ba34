# Clicks, keys and the in-cell editor: a typed cell below the data adds
# the observations first; text into a numeric variable is refused, and
# the cell keeps it for the retype.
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
# The refused text stays in the cell's editor, selected: Escape drops it.
state DataEditor/cellEditor
show DataEditor/cellEditor
state DataEditor/gridView
key Escape
state DataEditor/cellEditor
# A double click on the current cell and F2 open the editor on the cell's
# text; a typed key opens it on that key alone; Escape gives the text back.
dclick DataEditor/gridView 2 1
state DataEditor/cellEditor
show DataEditor/cellEditor
key End
type 5
key Escape
typed
show DataEditor/gridView
key F2
show DataEditor/cellEditor
key Escape
type 7
show DataEditor/cellEditor
key Escape
# A double click on a column header is no edit.
dclick DataEditor/gridView 0 1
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
