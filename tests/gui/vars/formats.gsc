# The format dialogs open from the Variables Manager with the selection's
# format and hand back what they build; Apply types it.
type set obs 1
key Return
type generate price = 1.5
key Return
type generate day = 18000
key Return
type format day %tdDD/NN/CCYY
key Return
type generate str8 make = "abc"
key Return
type varmanage
key Return
wait
click VariablesManager/variableEditorView 0 varName
click VariablesManager/createFormatButton
show NumericFormatDialog/formatField
click NumericFormatDialog/fixedRadio
click NumericFormatDialog/digitsRightField
key End
key Backspace
type 2
click NumericFormatDialog/commasCheckbox
show NumericFormatDialog/formatField
state NumericFormatDialog/padCheckbox
grab NumericFormatDialog vars-format-numeric
click NumericFormatDialog/okButton
wait
show VariablesManager/formatView
state VariablesManager/applyButton
click VariablesManager/applyButton
typed
wait
# A date format opens on its type and sample.
click VariablesManager/variableEditorView 1 varName
click VariablesManager/createFormatButton
show NumericFormatDialog/formatField
state NumericFormatDialog/customizeCheckbox
click NumericFormatDialog/cancelButton
# A string variable gets the string dialog.
click VariablesManager/variableEditorView 2 varName
click VariablesManager/createFormatButton
show StringFormatDialog/formatField
click StringFormatDialog/totalCharactersField
key End
key Backspace
type 12
show StringFormatDialog/formatField
click StringFormatDialog/okButton
wait
click VariablesManager/applyButton
typed
