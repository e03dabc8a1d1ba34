# The value-label manager opens from the Properties pane's value-label row
# and types each change as a label command.
type set obs 1
key Return
type generate answer = 1
key Return
type label define yesno 0 "No"
key Return
type label define Agree 1 "Yes"
key Return
type label values answer yesno
key Return
wait
typed
click main/variablesView 0 varName
click main/lockButton
click main/outlineView 5
click main/Properties/more
wait
# Sets in byte order; with nothing selected only creating a set is possible.
show LabelDialog/outlineView
state LabelDialog/editLabelButton
state LabelDialog/addValueButton
click LabelDialog/outlineView yesno
state LabelDialog/editLabelButton
state LabelDialog/dropLabelButton
state LabelDialog/addValueButton
state LabelDialog/editValueButton
state LabelDialog/dropValueButton
# A new value of the set; a text with a double quote goes in compound quotes.
click LabelDialog/addValueButton
state ValueDialog/okButton
click ValueDialog/valueField
type 1
click ValueDialog/labelField
type Yes
click ValueDialog/okButton
typed
wait
click LabelDialog/addValueButton
click ValueDialog/valueField
type 2
click ValueDialog/labelField
type Say "hi"
click ValueDialog/okButton
typed
wait
# A value the set has already is offered for modifying.
click LabelDialog/outlineView yesno
click LabelDialog/addValueButton
click ValueDialog/valueField
type 2
click ValueDialog/labelField
type Two
answer 1000
click ValueDialog/okButton
wait
alerts
typed
# 1.5 passes the sheet; the engine refuses it with its own message.
click LabelDialog/outlineView yesno
click LabelDialog/addValueButton
click ValueDialog/valueField
type 1.5
click ValueDialog/labelField
type half
click ValueDialog/okButton
typed
wait
# A value that is no number is refused before anything is typed.
click LabelDialog/outlineView yesno
click LabelDialog/addValueButton
click ValueDialog/valueField
type one
click ValueDialog/labelField
type x
answer Return
click ValueDialog/okButton
wait
alerts
typed
click ValueDialog/cancelButton
# Removing a value asks, then defines it with an empty text.
click LabelDialog/outlineView yesno
key Right
key Down
key Down
answer 1000
click LabelDialog/dropValueButton
wait
alerts
typed
wait
# A new set: a name with a blank is refused; an existing name asks to
# replace; the empty row being added is left out.
click LabelDialog/createLabelButton
click ValueLabelDialog/valueField
type 1
click ValueLabelDialog/labelTextView
type Yes
key Return
click ValueLabelDialog/valueField
type 0
click ValueLabelDialog/labelTextView
type No
key Return
show ValueLabelDialog/tableView
click ValueLabelDialog/labelNameField
type yes no
answer Return
click ValueLabelDialog/okButton
wait
alerts
typed
key Ctrl+A
type yesno
answer 1000
click ValueLabelDialog/okButton
wait
alerts
typed
wait
# Dropping a set asks first.
click LabelDialog/outlineView Agree
answer 1000
click LabelDialog/dropLabelButton
wait
alerts
typed
wait
show LabelDialog/outlineView
click LabelDialog/outlineView yesno
key Right
grab LabelDialog vars-label-manager
click LabelDialog/closeButton
key Escape
# The built-in dialog and the Window menu open the same manager; the
# Window menu opens the Variables Manager too.
type labeldefine_dlg
key Return
wait
show LabelDialog
click LabelDialog/closeButton
menu manageValueLabelAction
wait
show LabelDialog
click LabelDialog/closeButton
menu variablesManager
wait
show VariablesManager
menu performClose
wait
click main/commandView
type label list
key Return
wait
show main/winInfoView
