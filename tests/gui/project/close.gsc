# Closing the editor window while its project has unsaved changes asks
# about the project as quitting does: Cancel keeps the window and the
# project, Discard Changes closes without writing, Save writes the file
# first. The window's scripts ask before the project does, and the pane's
# own Close Project asks the same question. p2 stays shown in a window of
# its own throughout, so the front editor window tells whether p1's went.
# A close waits twice: the question's answer and the window's going each
# take a turn of the event loop.
type cd project
key Return
wait
type run mkproj
key Return
wait
type projmanager p2
key Return
wait
click main/commandView
type projmanager p1
key Return
wait
# the group closed: the project is edited
click DoEdit/project/outlineView #1
key Left
state DoEdit/project/outlineView
answer Cancel
menu performClose
wait
wait
alerts
state DoEdit/project/outlineView
# projmanager on the open project, however its path is spelt, brings its
# window forward with the changes kept
click main/commandView
type projmanager ../project/./p1.ovpr
key Return
wait
state DoEdit/project/outlineView
# Discard Changes: the window goes and the file keeps the group open
answer "Discard Changes"
key Ctrl+W
wait
wait
alerts
state DoEdit/project/outlineView
click main/commandView
type local h = c(pwd)
key Return
wait
type trelm: q = _proj_open(ov_local("h") + "/p1.ovpr", 1)
key Return
wait
type trelm: _proj_get_node_collapsed(q, 1)
key Return
wait
# Save: the file is written, then the window goes
type projmanager p1
key Return
wait
click DoEdit/project/outlineView #1
key Left
answer Save
menu performClose
wait
wait
alerts
state DoEdit/project/outlineView
click main/commandView
type trelm: q = _proj_open(ov_local("h") + "/p1.ovpr", 1)
key Return
wait
type trelm: _proj_get_node_collapsed(q, 1)
key Return
wait
# The edited script asks first; Cancel on the project then keeps the
# window with its script and the project still edited.
type projmanager p1
key Return
wait
click DoEdit/project/outlineView #2
key Left
menu newTab
click DoEdit/textView
type * kept
answer "Don't Save"
answer Cancel
menu performClose
wait
wait
alerts
show DoEdit/tabBar
state DoEdit/project/outlineView
# Two edited scripts: Discard Changes of the review question still asks
# about the project, whose Cancel keeps both scripts.
menu newTab
click DoEdit/textView
type * two
answer "Close Window"
answer "Discard Changes"
answer Cancel
menu performClose
wait
wait
alerts
show DoEdit/tabBar
state DoEdit/project/outlineView
# Close Project: Cancel keeps the pane, Save writes and closes it
answer Cancel
menu closeProject
wait
wait
alerts
state DoEdit/project/outlineView
answer Save
menu closeProject
wait
wait
alerts
state DoEdit/project
click main/commandView
type trelm: q = _proj_open(ov_local("h") + "/p1.ovpr", 1)
key Return
wait
type trelm: _proj_get_node_collapsed(q, 6)
key Return
wait
# with its project gone the window closes asking only about its scripts
click DoEdit/textView
answer "Close Window"
answer "Discard Changes"
menu performClose
wait
alerts
typed
show main/winInfoView
