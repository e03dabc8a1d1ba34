# A dialog's EXP control: its button opens the builder in the control's
# modes; OK fills the field and sends the onchange; names from the
# Variables pane go into the builder while it is open, and into the
# dialog's variable field when that has the focus; the builder closes with
# its dialog, and the pane then writes into nothing of it.
type quietly cd dialog
key Return
type set obs 2
key Return
type generate price = 10
key Return
type generate mpg = 4
key Return
wait
type _dialog show expbw
key Return
wait
click expbw_dlg/main.ex/field
type mpg
key Home
key Shift+Right
state expbw_dlg/main.ex
click expbw_dlg/main.ex/button
state expb/expression
state expb/categories
key End
pick expb/categories 2
dclick expb/items 3
state expb/expression
pick expb/categories 16
show expb/items
dclick expb/items 0
state expb/expression
# A name clicked in the Variables pane goes in at the builder's caret.
click main/variablesView 1 icon
state expb/expression
show main/commandView
click expb/ok
state expbw_dlg/main.ex
click main/commandView
type display "`.expbw_dlg.log.value'"
key Return
wait
# A control with the parameter member opens the builder at Parameters.
click expbw_dlg/main.ep/button
state expb/categories
click expb/cancel
# The variable field takes the pane's names once it has the focus.
click expbw_dlg/main.vl
click main/variablesView 0 icon
state expbw_dlg/main.vl
# The builder goes when its dialog does, and the pane's names go nowhere
# into either.
click expbw_dlg/main.ex/button
click main/variablesView 1 icon
state expb/expression
click expbw_dlg/cancel
dialogs
state expb
# What the pane sends now goes to the Command pane, the target the dialog
# found when it opened.
click main/variablesView 0 icon
show main/commandView
show main/winInfoView
