#! wm
# Each thing that writes into the Results while the engine waits at its
# prompt, then a command typed: its echo comes after a prompt of its own.
# Made by make-typing.
xclick main/commandView
xtype window menu append item "ovUser" "Say" `"display "said""'
xkey Return
wait
xclick main/commandView
xtype window menu append item "ovUser" "Fail" "display nosuch()"
xkey Return
wait
xclick main/commandView
xtype window menu append item "ovUser" "Quiet" "quietly display 0"
xkey Return
wait
xclick main/commandView
xtype set obs 1
xkey Return
wait
xclick main/commandView
xtype generate x = 1
xkey Return
wait
# a User menu entry that shows a text
xclick main/commandView
xkey Ctrl+L
wait
xclick menu/ovUser
xclick menu/ovUser/Say
wait
xclick main/commandView
xtype display 0
xkey Return
wait
show main/winInfoView
# a User menu entry whose command fails
xclick main/commandView
xkey Ctrl+L
wait
xclick menu/ovUser
xclick menu/ovUser/Fail
wait
xclick main/commandView
xtype display 1
xkey Return
wait
show main/winInfoView
# a User menu entry that shows nothing
xclick main/commandView
xkey Ctrl+L
wait
xclick menu/ovUser
xclick menu/ovUser/Quiet
wait
xclick main/commandView
xtype display 2
xkey Return
wait
show main/winInfoView
# the Data Editor's note on cells typed while a command ran, after a Break
xclick main/commandView
xkey Ctrl+L
wait
xclick main/commandView
xtype edit
xkey Return
wait
front DataEditor
xkey Alt+W
xclick menu/windowMenu/showCommand
front main
xtype sleep 100000
xkey Return
busy
xkey Alt+W
xclick menu/windowMenu/dataEditorWindowAction
front DataEditor
xclick DataEditor/gridView
xkey Ctrl+Home
xtype 5
xkey Return
xkey Ctrl+W
xkey Alt+W
xclick menu/windowMenu/showCommand
front main
xclick menu/viewMenu
xclick menu/viewMenu/handleBreak
wait
xclick main/commandView
xtype display 3
xkey Return
wait
show main/winInfoView
# the Results cleared by Ctrl+L
xclick main/commandView
xkey Ctrl+L
wait
xclick main/commandView
xkey Ctrl+L
wait
xclick main/commandView
xtype display 4
xkey Return
wait
show main/winInfoView
