# The Variables Manager in front: Edit > Copy waits for a selection and
# copies its names, Select All takes every row, File > Close closes it.
type set obs 2
key Return
wait
type generate x = 1
key Return
wait
type generate y = 2
key Return
wait
menu variablesManager
wait
click VariablesManager/variableEditorView 0 varName
state menu/editMenu/copy
menu menu/editMenu/copy
clipboard
menu menu/editMenu/selectAll
menu menu/editMenu/copy
clipboard
state menu/fileMenu/performClose
menu menu/fileMenu/performClose
state VariablesManager
