# After a fit the estimation-sample marker, a variable of the dataset,
# shows neither in the Variables pane nor in the Data Editor's grid and
# variables list; the user's variables all do.
type set obs 4
key Return
type generate x = _n
key Return
type generate y = 2*_n + mod(_n, 2)
key Return
type quietly _regress y x
key Return
wait
typed
show main/variablesView
# Every row selected and sent: the varlist is the user's variables.
rclick main/variablesView 0 varName
menu variablesSelectAll
rclick main/variablesView 0 varName
menu variablesSendVarlist
show main/commandView
key Escape
type edit
key Return
wait
typed
state DataEditor/gridView
show DataEditor/gridView
show DataEditor/variablesView
