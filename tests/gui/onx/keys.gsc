#! wm
# The menus' keys, pressed through the X server (under twm and without a
# window manager): Alt+F and F10 open the bar from the Command pane,
# typing nothing there; Ctrl+S after File was opened without data and data
# then made saves the data, as the menu item would at that moment.
xclick main/commandView
xkey Alt+F
front
xkey Escape
xkey F10
front
xkey Escape
state main/commandView
xclick menu/fileMenu
xkey Escape
xclick main/commandView
xtype set obs 2
xkey Return
wait
xtype generate z = 7
xkey Return
wait
panel d1.dta
xkey Ctrl+S
wait
head d1.dta 4
