# projmanager makes a project that is not there and shows it in the
# editor window's pane with its project node selected; again it only
# brings that window forward, and New Project on its path says it is open.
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
# the script beside the project tells its window from another
click DoEdit/textView
type * beside myproj
click main/commandView
type projmanager myproj
key Return
wait
state DoEdit/project/outlineView
show DoEdit/textView
panel myproj.ovpr
answer BTN_OK
menu newProject
alerts
show main/winInfoView
