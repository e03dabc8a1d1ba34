# The Manager's selection follows its variables when order moves them, one
# or several; a variable renamed keeps the selection on its row, and of
# two selected, the one dropped leaves the other selected.
type set obs 1
key Return
type generate a = 1
key Return
type generate b = 2
key Return
type generate c = 3
key Return
type generate d = 4
key Return
type varmanage
key Return
wait
click VariablesManager/variableEditorView 2 varName
show VariablesManager/nameView
click main/commandView
type order c
key Return
wait
show VariablesManager/variableEditorView
show VariablesManager/nameView
click VariablesManager/variableEditorView 1 varName
key Shift+Down
key Shift+Down
click main/commandView
type order d
key Return
wait
show VariablesManager/variableEditorView
click VariablesManager/searchField
menu managerCopy
clip show
click VariablesManager/variableEditorView 1 varName
click main/commandView
type rename c cc
key Return
wait
show VariablesManager/nameView
click VariablesManager/variableEditorView 0 varName
key Shift+Down
click main/commandView
type drop d
key Return
wait
show VariablesManager/variableEditorView
show VariablesManager/nameView
