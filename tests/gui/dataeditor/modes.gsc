# edit and browse open the Data Editor and read their line into it again
# while it is open: the label option, the varlist, the mode. The editor
# takes the keys once open: commands are typed into the Command pane.
type set obs 3
key Return
type generate x = _n
key Return
type generate str12 s = "text " + string(_n)
key Return
type label define yn 1 "one" 2 "two"
key Return
type label values x yn
key Return
type edit, nol
key Return
wait
show DataEditor
state DataEditor/gridView
show DataEditor/gridView
state DataEditor/toolbar/Edit
state DataEditor/toolbar/Browse
# The toolbar's items by identifier, flexible spaces as "-".
state DataEditor/toolbar
# Variables folds the side pane away and back; a second click before the
# first toggle finished is ignored. Properties hides and shows its half.
click DataEditor/toolbar/Variables
click DataEditor/toolbar/Variables
wait
state DataEditor/variablesContainer
click DataEditor/toolbar/Variables
wait
click DataEditor/toolbar/Properties
wait
state DataEditor/variablesContainer
click DataEditor/toolbar/Properties
wait
state DataEditor/variablesContainer
click main/commandView
type edit, l
key Return
wait
show DataEditor/gridView
grab DataEditor de-grid-labels
# A varlist naming a variable twice tracks it once; the others are hidden.
click main/commandView
type edit x x
key Return
wait
state DataEditor/gridView
show DataEditor/gridView
# browse while editing switches at once.
click main/commandView
type browse
key Return
wait
state DataEditor/gridView
show DataEditor
state DataEditor/toolbar/Browse
# A browsing grid takes no typing: a beep, and nothing is typed after the
# commands so far.
typed
menu dataEditorWindowAction
type 5
beeps
typed
# edit from browse asks first: Cancel stays browsing, the other button
# switches.
answer 1001
click main/commandView
type edit
key Return
wait
alerts
state DataEditor/gridView
state DataEditor/toolbar/Browse
answer 1000
click main/commandView
type edit
key Return
wait
alerts
state DataEditor/gridView
state DataEditor/toolbar/Edit
# A refused line changes nothing and opens nothing new.
click main/commandView
type edit, xyz
key Return
wait
click main/commandView
type browse nosuch
key Return
wait
state DataEditor/gridView
# The toolbar's Browse item switches too, and the Edit item asks.
click DataEditor/toolbar/Browse
state DataEditor/gridView
answer 1001
click DataEditor/toolbar/Edit
alerts
state DataEditor/toolbar/Browse
# Told not to ask again, it switches at once the next time.
answer 1000 check
click DataEditor/toolbar/Edit
alerts
prefs editModeWarning
click DataEditor/toolbar/Browse
click DataEditor/toolbar/Edit
alerts
state DataEditor/toolbar/Edit
show main/reviewView
