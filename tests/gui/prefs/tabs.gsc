# Each window's context menu opens the Preferences at its own page of the
# Windows pane: the Data Editor's grid at the Data Editor's, the graph
# view at the graph's (the pages shown, then the page of the other).
type set obs 2
key Return
type generate x = _n
key Return
type edit
key Return
wait
rclick DataEditor/gridView 1 1
menu windowPreferencesAction
state "Preferences/Data Editor"
state Preferences/graphPreferenceView
click Preferences/cancelAction
click main/commandView
type gr7 x x
key Return
wait
rclick Graph/view
menu windowPreferencesAction
state Preferences/graphPreferenceView
state "Preferences/Data Editor"
click Preferences/cancelAction
