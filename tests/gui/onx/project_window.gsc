#! wm
# A project's window is the project's, never a script's (with twm and
# without a window manager). Opened alone it holds no script: a click in
# its empty right half leaves it titled by the project, and Ctrl+S there
# saves the project. With a script opened from it beside the project,
# Ctrl+S saves the project while the tree has the keys and the script
# while its text does. Before each save of the project the file is
# compared with the disk, as the script editor does: another program's
# change is asked about first, Keep My Project then writing the pane's
# project over it (read back), Reload from Disk writing nothing.
xclick main/commandView
xtype cd project
xkey Return
wait
xclick main/commandView
xtype run mkproj
xkey Return
wait
xclick main/commandView
xtype projmanager p1
xkey Return
wait
front DoEdit
show DoEdit
# the empty right half clicked: still the project's window, which the
# Window menu lists by the project's name
xclick DoEdit/tabView
front DoEdit
show DoEdit
xclick menu/windowMenu
show menu/windowMenu
xkey Escape
xclick DoEdit/tabView
front DoEdit
# Ctrl+S there, the file changed outside: asked, Keep My Project writes
# the pane's project
outside replace p1.ovpr <project version="1" name="p1" collapsed="0"><file name="x.do" path="x.do" relative="1"/></project>
answer user
xkey Ctrl+S
xclick "alert/Keep My Project"
front DoEdit
alerts
show DoEdit
head p1.ovpr 120
# Ctrl+S with the tree focused, changed outside again: Reload from Disk
# shows the other program's project and writes nothing
xrow DoEdit/project/outlineView code
front DoEdit
outside replace p1.ovpr <project version="1" name="p1" collapsed="0"><file name="a.do" path="a.do" relative="1"/></project>
answer user
xkey Ctrl+S
xclick "alert/Reload from Disk"
front DoEdit
alerts
head p1.ovpr 120
# a script opened from the project joins its window; Ctrl+S saves the
# script while its text has the keys, the project while the tree has them
outside replace a.do display 1
xdrow DoEdit/project/outlineView a.do
front DoEdit
show DoEdit
xclick DoEdit/textView
xkey Ctrl+End
xtype display 2
show DoEdit
xkey Ctrl+S
alerts
show DoEdit
head a.do 100
xrow DoEdit/project/outlineView a.do
front DoEdit
show DoEdit
outside replace p1.ovpr <project version="1" name="p1" collapsed="0"><file name="z.do" path="z.do" relative="1"/></project>
answer user
xkey Ctrl+S
xclick "alert/Keep My Project"
front DoEdit
alerts
head p1.ovpr 120
# the script closed: the window goes with its last script, the project
# closing with it
xclick DoEdit/textView
xkey Ctrl+W
wait
state DoEdit
