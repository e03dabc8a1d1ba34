# Quitting with two edited projects asks about each in turn, the first
# opened first: Save saves the first, Cancel on the second keeps the
# program running with the second still edited.
type cd project
key Return
wait
type run mkproj
key Return
wait
type projmanager p1
key Return
wait
click DoEdit/project/outlineView #1
key Left
state DoEdit/project/outlineView
click main/commandView
type projmanager p2
key Return
wait
click DoEdit/project/outlineView #0
key Left
state DoEdit/project/outlineView
answer Save
answer Cancel
menu quitOrvel
wait
alerts
typed
state DoEdit/project/outlineView
# p1's file holds its closed group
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
show main/winInfoView
# Discard closes p2 and the program ends
answer "Discard Changes"
menu quitOrvel
wait
