#! first-start
#! wm
# Lines typed into the Command pane while the engine cannot take them show
# in the main window until they run: each holder, the lines typed, what
# shows, and once the holder lets them go what ran. Made by make-typing.
# the first start's question about updates, answered
xclick main/commandView
xtype display "held 0"
xkey Return
xtype display 0 + 1
xkey Return
state main/heldLines
show main/heldLines
answer 1000 item 1
wait
state main/heldLines
# a running command, broken off
xclick main/commandView
xtype sleep 100000
xkey Return
busy
xtype display "held 1"
xkey Return
xtype display 1 + 1
xkey Return
state main/heldLines
show main/heldLines
xclick menu/viewMenu
xclick menu/viewMenu/handleBreak
wait
state main/heldLines
alerts
show main/reviewView
