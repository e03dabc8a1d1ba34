# More variables than a session starts with room for are all listed.
type _dsasys Kmax 500
key Return
type set obs 1
key Return
type forvalues i = 1/200 {
key Return
type generate v`i' = `i'
key Return
type }
key Return
type varmanage
key Return
wait
show VariablesManager
click VariablesManager/searchField
type v19
# The search waits for a pause in typing; Return runs it at once.
show VariablesManager
key Return
show VariablesManager
show VariablesManager/variableEditorView
menu performClose
click main/Variables/searchField
type v20
show main/variablesView
