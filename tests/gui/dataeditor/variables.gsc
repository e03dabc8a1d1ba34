# The variables list beside the grid: its check boxes decide the grid's
# columns, header clicks sort it, dragged rows reorder it, and the order
# it shows is applied with order; keep, drop, copy and send from its menu.
type set obs 2
key Return
type generate v1 = 1
key Return
type generate v2 = 2
key Return
type generate v3 = 3
key Return
type generate v4 = 4
key Return
type generate v5 = 5
key Return
type generate x = 6
key Return
type label variable v1 "b"
key Return
type label variable v2 "d"
key Return
type label variable v3 "a"
key Return
type label variable v4 "e"
key Return
type label variable v5 "cat big"
key Return
type edit
key Return
wait
typed
state DataEditor/variablesView
show menu/variablesHeaderMenu
# In the dataset's order there is no order to apply; sent anyway, the
# sheet says so and nothing is typed.
state DataEditor/applyModifiedOrder
state DataEditor/resetOrder
answer 1000
force DataEditor/variablesView applyModifiedOrder
alerts
typed
# Row v4 dragged above v3: the list and the grid read 1 2 4 3 5 6.
drag DataEditor/variablesView 3 2
state DataEditor/variablesView
show DataEditor/gridView
state DataEditor/applyModifiedOrder
grab DataEditor de-variables-pane
# Cancel leaves the order; Change types it and the dataset follows.
answer Cancel
menu applyModifiedOrder
alerts
typed
answer Change
menu applyModifiedOrder
wait
alerts
typed
state DataEditor/variablesView
show DataEditor/gridView
# A block dragged onto itself or just below itself is refused.
varsel DataEditor/variablesView 1 2
drag DataEditor/variablesView 1 1
drag DataEditor/variablesView 2 2
drag DataEditor/variablesView 1 3
state DataEditor/variablesView
# The box of one of three selected rows sets all three to its opposite;
# the selection stays and the grid loses those columns.
varsel DataEditor/variablesView 0 2
click DataEditor/variablesView 1 isChecked
state DataEditor/variablesView
state DataEditor/gridView
show DataEditor/gridView
state DataEditor/showAll
menu showAll
state DataEditor/variablesView
state DataEditor/showAll
show DataEditor/gridView
# Three clicks on a header: ascending, descending, the dataset's order;
# the grid's columns follow.
click DataEditor/variablesHeader varLabel
state DataEditor/variablesView
click DataEditor/variablesHeader varLabel
state DataEditor/variablesView
show DataEditor/gridView
click DataEditor/variablesHeader varLabel
state DataEditor/variablesView
show DataEditor/gridView
# Copy and send hand on the selected names in list order; a double click
# goes to the variable's column in the grid.
varsel DataEditor/variablesView 3 4
rclick DataEditor/variablesView 3 varName
menu copyVarlist
clip show
rclick DataEditor/variablesView 4 varName
menu sendVarlist
show main/commandView
dclick DataEditor/variablesView 4 varName
state DataEditor/gridView
# The search keeps the rows whose name or shown label holds the text,
# the selection among them; Return searches without the pause.
click DataEditor/searchField
type cat
key Return
show DataEditor/variablesView
state DataEditor/variablesView
state DataEditor/noFilterResultsView
key Backspace
key Backspace
key Backspace
type zzz
key Return
state DataEditor/noFilterResultsView
key Backspace
key Backspace
key Backspace
key Return
state DataEditor/noFilterResultsView
# Every variable unchecked leaves the grid without columns.
varsel DataEditor/variablesView 0 5
rclick DataEditor/variablesView 0 varName
menu hideSelected
state DataEditor/gridView
state DataEditor/showAll
menu showAll
# With one row selected the menu's titles name its variable. Keep asks
# with the other variables' fate; only OK types the command.
varsel DataEditor/variablesView 5 5
rclick DataEditor/variablesView 5 varName
show menu/variablesViewContextMenu
answer Cancel
menu keep
alerts
typed
rclick DataEditor/variablesView 5 varName
answer OK
menu keep
wait
alerts
typed
state DataEditor/variablesView
