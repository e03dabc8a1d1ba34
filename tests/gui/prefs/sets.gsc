# The Saved Preferences pane lists the sets; Delete and Apply wait for a
# selection.
menu managePreferencesAction
show Preferences
state Preferences/deleteButton
state Preferences/applyButton
# Add names a new set Untitled and edits its name in place (an edit is
# taken once the window has had its turn: wait); adding again while that
# name is taken appends a blank and 1.
click Preferences/addAction
type A
key Return
wait
click Preferences/addAction
type B
key Return
wait
click Preferences/addAction
key Escape
click Preferences/addAction
key Escape
show Preferences/tableView
grab Preferences prefs-saved-sets
# Renaming B to the name of A gives "A 1"; renaming a set to its own name
# changes nothing.
dclick Preferences/tableView B
type A
key Return
wait
show Preferences/tableView
dclick Preferences/tableView Untitled
type Untitled
key Return
wait
show Preferences/tableView
# Delete asks first (the sheet's answer comes at the window's next turn);
# deleting the middle row selects the row that moved into its place, and
# deleting the last row leaves no selection.
click Preferences/tableView Untitled
state Preferences/applyButton
answer Delete
click Preferences/deleteButton
wait
alerts
show Preferences/tableView
state Preferences/applyButton
state Preferences/deleteButton
click Preferences/tableView 2
answer Delete
click Preferences/deleteButton
wait
alerts
show Preferences/tableView
state Preferences/deleteButton
# Cancel keeps the set.
click Preferences/tableView A
answer Cancel
click Preferences/deleteButton
wait
alerts
show Preferences/tableView
# The save panel proposes a name no set has; saving under a name in use
# asks first.
click Preferences/okAction
menu savePreferencesAction
show PrefsSaveWindowController/nameField
show PrefsSaveWindowController/tableView
click PrefsSaveWindowController/tableView A
show PrefsSaveWindowController/nameField
answer Replace
click PrefsSaveWindowController/saveAction
wait
alerts
# Saving closes the panel.
state PrefsSaveWindowController
# The sets added while the window is open go again with its Cancel, under
# the names they were given meanwhile; those it had before stay.
menu managePreferencesAction
click Preferences/addAction
type C
key Return
wait
click Preferences/addAction
key Escape
show Preferences/tableView
click Preferences/cancelAction
menu managePreferencesAction
show Preferences/tableView
click Preferences/cancelAction
