#! wm-only
# Written by make-menu-keys: every menu of the bar that has keys opened
# by them with the pointer where it shows (the window manager moves the
# focus off the program then) and walked by the arrow keys, then a
# submenu opened by the keys in a menu over a graph: each stays open
# until Escape.
xclick main/commandView
xtype set obs 5
xkey Return
wait
xclick main/commandView
xtype generate x = _n
xkey Return
wait
# main
xclick main/commandView
front main
barmenus keys
xclick main/commandView
xmove menu/orvelMenu below
xkey Alt+O
xkey Down
xkey Down
xkey Down
xkey Down
xkey Down
xkey Up
xkey Up
xkey Up
xkey Up
xkey Up
front
xkey Escape
front
xclick main/commandView
xmove menu/fileMenu below
xkey Alt+F
xkey Down
xkey Down
xkey Down
xkey Down
xkey Down
xkey Up
xkey Up
xkey Up
xkey Up
xkey Up
front
xkey Escape
front
xclick main/commandView
xmove menu/editMenu below
xkey Alt+E
xkey Down
xkey Down
xkey Down
xkey Down
xkey Down
xkey Up
xkey Up
xkey Up
xkey Up
xkey Up
front
xkey Escape
front
xclick main/commandView
xmove menu/ovData below
xkey Alt+D
xkey Down
xkey Down
xkey Down
xkey Down
xkey Down
xkey Up
xkey Up
xkey Up
xkey Up
xkey Up
front
xkey Escape
front
xclick main/commandView
xmove menu/ovStatistics below
xkey Alt+S
xkey Down
xkey Down
xkey Down
xkey Down
xkey Down
xkey Up
xkey Up
xkey Up
xkey Up
xkey Up
front
xkey Escape
front
xclick main/commandView
xmove menu/ovUser below
xkey Alt+U
xkey Down
xkey Down
xkey Down
xkey Down
xkey Down
xkey Up
xkey Up
xkey Up
xkey Up
xkey Up
front
xkey Escape
front
xclick main/commandView
xmove menu/viewMenu below
xkey Alt+V
xkey Down
xkey Down
xkey Down
xkey Down
xkey Down
xkey Up
xkey Up
xkey Up
xkey Up
xkey Up
front
xkey Escape
front
xclick main/commandView
xmove menu/windowMenu below
xkey Alt+W
xkey Down
xkey Down
xkey Down
xkey Down
xkey Down
xkey Up
xkey Up
xkey Up
xkey Up
xkey Up
front
xkey Escape
front
xclick main/commandView
xmove menu/helpMenu below
xkey Alt+H
xkey Down
xkey Down
xkey Down
xkey Down
xkey Down
xkey Up
xkey Up
xkey Up
xkey Up
xkey Up
front
xkey Escape
front
# A submenu
xclick main/commandView
xtype gr7 x x
xkey Return
wait
resize Graph 400 260
xclick Graph/view
front Graph
xkey Alt+V
xkey Down
xkey Down
xkey Right
front
xkey Escape
front
xkey Escape
front
