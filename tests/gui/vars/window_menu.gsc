# The Window menu opens the variable windows: the Variables Manager waits
# for a variable, the value-label manager is there at once.
state main/variablesManager
state main/manageValueLabelAction
menu manageValueLabelAction
show LabelDialog
state LabelDialog
key Escape
type set obs 2
key Return
type generate y = 1
key Return
wait
state main/variablesManager
menu variablesManager
show VariablesManager
state VariablesManager
