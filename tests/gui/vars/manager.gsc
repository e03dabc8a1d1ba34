# The Variables Manager edits the selected variables' properties and types
# them as commands when they are applied.
type set obs 2
key Return
type generate price = _n + 0.5
key Return
type generate str10 make = "abc"
key Return
type generate rpm = 3
key Return
type notes rpm: checked
key Return
type varmanage
key Return
wait
show VariablesManager
show VariablesManager/variableEditorView
# Nothing selected: the fields are empty and disabled.
state VariablesManager/nameView
state VariablesManager/applyButton
# One variable: its properties; a label and a name changed together type
# the label first and then the rename.
click VariablesManager/variableEditorView 0 varName
show VariablesManager/nameView
show VariablesManager/varNotesView
state VariablesManager/applyButton
click VariablesManager/labelView
type Price
state VariablesManager/applyButton
state VariablesManager/resetButton
click VariablesManager/nameView
key End
key Backspace
key Backspace
key Backspace
key Backspace
key Backspace
type cost
key Return
typed
wait
show VariablesManager/variableEditorView
show VariablesManager/nameView
show VariablesManager/labelView
# A string type past 2045 is refused before anything is typed.
click VariablesManager/variableEditorView 1 varName
show VariablesManager/typeView
click VariablesManager/typeView
key End
key Backspace
key Backspace
type 2046
answer Return
click VariablesManager/applyButton
wait
alerts
typed
show VariablesManager/typeView
# A recast that would change values asks; Return cancels it, OK forces it.
click VariablesManager/variableEditorView 0 varName
click VariablesManager/typeView
key End
key Backspace
key Backspace
key Backspace
key Backspace
key Backspace
type int
answer Return
click VariablesManager/applyButton
alerts
typed
show VariablesManager/typeView
click VariablesManager/typeView
key End
key Backspace
key Backspace
key Backspace
key Backspace
key Backspace
type int
answer 1000
click VariablesManager/applyButton
alerts
typed
wait
show VariablesManager/variableEditorView
# Several variables: the name field counts them and the notes are hidden.
click VariablesManager/variableEditorView 0 varName
key Shift+Down
show VariablesManager/nameView
state VariablesManager/nameView
state VariablesManager/typeView
state VariablesManager/manageNotesButton
click VariablesManager/variableEditorView 2 varName
grab VariablesManager vars-manager
# Leaving or closing with pending edits asks: Escape cancels, Ctrl+D discards.
click VariablesManager/labelView
type Revs
answer Escape
click VariablesManager/variableEditorView 0 varName
wait
alerts
show VariablesManager/nameView
answer Escape
menu performClose
wait
alerts
show VariablesManager
answer Ctrl+D
menu performClose
wait
alerts
typed
# The File menu's Print and the table's own Print put the table on pages
# under the column titles; a cancelled panel prints nothing.
type varmanage
key Return
wait
panel m.pdf
menu printVariablesManager
click main/commandView
type shell pdftotext -layout m.pdf - | grep -e COLUMN_LABEL -e cost -e make -e rpm | tr -s " " > m.txt
key Return
wait
type type m.txt
key Return
wait
rclick VariablesManager/variableEditorView 1 varName
show menu/variablesManagerContextMenu
panel cancel
menu managerPrint
click VariablesManager/variableEditorView 1 varName
panel m2.pdf
key Ctrl+P
click main/commandView
type shell pdftotext -layout m2.pdf - | grep -c make
key Return
wait
show main/winInfoView
