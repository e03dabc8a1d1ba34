# The pane's tree: groups open or closed as stored, a file that is gone
# marked; the filter keeps the names that match and their groups, shows
# the no-results view when nothing matches and, when cleared, selects in
# the whole tree what was selected in the filtered one; in search mode
# Enter selects the next match, wrapping, and Shift-Enter the one before.
type cd project
key Return
wait
type run mkproj
key Return
wait
type projmanager p1
key Return
wait
state DoEdit/project/outlineView
grab DoEdit project-pane
# match any word (the default): either word keeps a name
click DoEdit/project/searchField
type tool notes
wait
state DoEdit/project/outlineView
key Ctrl+A
type c.t
wait
state DoEdit/project/outlineView
click DoEdit/project/outlineView #3
state DoEdit/project/outlineView
click DoEdit/project/searchField
key Ctrl+A
key Backspace
wait
state DoEdit/project/outlineView
click DoEdit/project/searchField
type zzz
wait
state DoEdit/project/outlineView
grab DoEdit project-no-results
key Ctrl+A
key Backspace
wait
# search mode: the tree stays whole
menu projectManagerFilterOrSearch
prefs projectManagerFilterOrSearch
type .do
wait
state DoEdit/project/outlineView
key Return
state DoEdit/project/outlineView
key Return
state DoEdit/project/outlineView
key Return
state DoEdit/project/outlineView
key Shift+Return
state DoEdit/project/outlineView
# whole words, begins with and ends with
menu searchTypeAction:3
prefs projmanSearchType
show DoEdit/project/searchMenu
