# The Properties pane shows the selected variables and the dataset, and,
# once unlocked, types each edit as a command.
type set obs 3
key Return
type generate price = _n
key Return
type generate rpm = 2
key Return
type label define money 1 "one"
key Return
type label values price money
key Return
type notes price: first note
key Return
type notes price: second note
key Return
type label variable rpm "Revs"
key Return
wait
typed
# Locked: the rows show but nothing is edited.
click main/variablesView 0 varName
show main/outlineView
click main/lockButton
state main/lockButton
show main/outlineView
grab main/variablesContainer vars-pane-properties
# The value-label box's first entry stands for no value label; the arrow
# keys step to it, and Return takes it.
click main/outlineView 5
show main/Properties/combo
key Home
typed
key Return
wait
typed
# The dataset's label goes in compound quotes when it holds a double quote.
click main/outlineView 13
type My "x" data
key Return
typed
# A note's text replaces it; an emptied note is dropped; "<Add note>" adds.
click main/outlineView 8
key Backspace
key Return
typed
click main/outlineView 7
key End
type  $HOME
key Return
typed
click main/outlineView 9
type third
key Return
typed
wait
show main/outlineView
# The name row renames; a name in use is refused before anything is typed.
click main/outlineView 1
type rpm
answer Return
key Return
wait
alerts
typed
click main/outlineView 2
click main/outlineView 1
type cost
key Return
typed
wait
# Two variables: the name row shows their number and cannot be edited; a
# label is typed once for each.
click main/variablesView 0 varName
key Shift+Down
show main/outlineView
click main/outlineView 2
type Both
key Return
typed
wait
show main/winInfoView
