# Every item of a context menu that stands for another action, or copies
# one of its window's actions, is on exactly when that action is, and
# stands for a live action outside its menu: the checks `menus KIND faults`
# makes as the menus show, in each state the items act on. The menus are
# asked for in the middle of the grid, inside each selection made (the
# grid's columns and rows fill its view), and on the History's first row.
prefs editModeWarning 0
type set obs 40
key Return
type generate v1 = _n
key Return
type generate v2 = _n
key Return
type generate str3 s3 = "a"
key Return
type generate v4 = _n
key Return
type generate v5 = _n
key Return
type generate v6 = _n
key Return
type generate v7 = _n
key Return
type generate v8 = _n
key Return
type generate v9 = _n
key Return
type generate v10 = _n
key Return
type generate v11 = _n
key Return
type generate v12 = _n
key Return
type edit
key Return
wait
# One cell; every cell (the corner); whole columns; whole rows. (The sets
# a numeric column's label is attached from are the data's value-label
# sets, none at first; never the store's objects of other kinds.)
click DataEditor/gridView 1 1
menus DataEditor faults
state DataEditor/gridView
rclick DataEditor/gridView 1 1
show popup/attachValueLabelMenu
key Escape
click main/commandView
type label define yn 1 "yes" 0 "no"
key Return
wait
rclick DataEditor/gridView 1 1
show popup/attachValueLabelMenu
key Escape
click DataEditor/gridView 0 0
menus DataEditor faults
state DataEditor/gridView
click DataEditor/gridView 0 1
click DataEditor/gridView 0 5 shift
menus DataEditor faults
state DataEditor/gridView
click DataEditor/gridView 1 0
click DataEditor/gridView 16 0 shift
menus DataEditor faults
state DataEditor/gridView
# Browse mode, and with a filter and hidden columns.
menu changeModeAction
click DataEditor/gridView 1 1
menus DataEditor faults
state DataEditor/gridView
menu changeModeAction
click main/commandView
type edit if v1 > 3
key Return
wait
click DataEditor/gridView 0 2
menu hideVariables
menus DataEditor faults
state DataEditor/gridView
# The script editor, empty and with a selected line.
click main/commandView
type doedit
key Return
wait
menus DoEdit faults
click DoEdit/textView
type display 1
key Home
key Shift+End
menus DoEdit faults
# The main window's panes, with commands in the History.
click main/commandView
menus main faults
# A Viewer.
type view viewer/plain.ovhlp
key Return
wait
menus Viewer faults
