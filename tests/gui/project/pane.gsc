# projmanager makes a project that is not there and shows it in the
# editor window's pane with its project node selected; again it only
# brings that window forward, and New Project on its path (the panel asks
# before replacing the file) says it is open.
type mkdir w
key Return
wait
type cd w
key Return
wait
type projmanager myproj
key Return
wait
click main/commandView
type confirm file myproj.ovpr
key Return
wait
type display _rc
key Return
wait
state DoEdit/project/outlineView
show DoEdit/tabBar
# a script opened beside the project tells its window from another
click DoEdit/project/outlineView #0
menu newTab
click DoEdit/textView
type * beside myproj
click main/commandView
type projmanager myproj
key Return
wait
state DoEdit/project/outlineView
show DoEdit/textView
panel myproj.ovpr
answer Yes
answer OK
menu newProject
alerts
# New Project on another path: a window of its own shows it
panel other.ovpr
menu newProject
state DoEdit/project/outlineView
click main/commandView
type confirm file other.ovpr
key Return
wait
type display _rc
key Return
wait
show main/winInfoView
# the window is titled by the project while the keys are in its pane,
# and by its script again when they go back to it
click DoEdit/project/outlineView #0
show DoEdit
menu newTab
click DoEdit/textView
show DoEdit
click DoEdit/project/outlineView
show DoEdit
click DoEdit/textView
show DoEdit
