# The variables list's check boxes say which variables the grid shows,
# whichever way the grid's columns change: its context menu's Hide Selected
# Variables, the Data menu's Show Only Selected Variables and Show Entire
# Dataset.
type set obs 2
key Return
type generate a = 1
key Return
type generate b = 2
key Return
type generate c = 3
key Return
type generate d = 4
key Return
type generate e = 5
key Return
type edit
key Return
wait
click DataEditor/gridView 0 2
rclick DataEditor/gridView 0 2
menu hideVariables
show DataEditor/varLabel
state DataEditor/variablesView
click DataEditor/gridView 0 3
click DataEditor/gridView 0 4 shift
menu menu/ovData/showVariables
show DataEditor/varLabel
state DataEditor/variablesView
menu menu/ovData/showEntireDataset
show DataEditor/varLabel
state DataEditor/variablesView
