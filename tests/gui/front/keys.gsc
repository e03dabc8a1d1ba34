# The keys reach the program as the window system delivers them, through
# Qt's shortcut map: Alt+F and F10 open the bar's menus from the Command
# pane and from a Viewer, typing nothing; the open menu takes the keys, so
# Escape closes it (a second leaves the bar) and the keys go back where
# they were: the Command pane then holds only what is typed after.
click main/commandView
key Alt+F
front
key Escape
front
key Escape
key F10
front
key Escape
key Escape
front
type display 1
show main/commandView
key Escape
type view viewer/plain.ovhlp
key Return
wait
click Viewer/winInfoView
key Alt+F
front
key Escape
key Escape
front
key F10
front
key Escape
key Escape
front
