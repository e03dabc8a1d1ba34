# The script editor in front: Ctrl+S saves its untitled document through
# the panel; Edit > Find opens its find bar; File > Print lists it.
menu newDofile
wait
type display 1
state menu/editMenu/find
menu menu/editMenu/find
state DoEdit/findBar
panel s.do
key Ctrl+S
wait
show DoEdit/tabBar
show menu/printMenu
click main/commandView
type shell cat s.do; echo
key Return
wait
show main/winInfoView
