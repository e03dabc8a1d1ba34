#! wm
# Cells typed into the Data Editor while a command runs, then the editor
# closed each way it closes (or kept open), then Break: the History and
# the Results show what was made. Made by make-typing.
# kept open: the cells are made after the Break
xclick main/commandView
xtype cls
xkey Return
wait
xclick main/commandView
xtype drop _all
xkey Return
wait
xclick main/commandView
xtype set obs 2
xkey Return
wait
xclick main/commandView
xtype generate x = _n
xkey Return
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
xtype 7
xkey Return
xtype 8
xkey Return
state DataEditor
xkey Alt+W
xclick menu/windowMenu/showCommand
front main
xclick menu/viewMenu
xclick menu/viewMenu/handleBreak
wait
xclick main/commandView
xtype list
xkey Return
wait
show main/winInfoView
# closed by Ctrl+W: dropped
xclick main/commandView
xtype cls
xkey Return
wait
xclick main/commandView
xtype drop _all
xkey Return
wait
xclick main/commandView
xtype set obs 2
xkey Return
wait
xclick main/commandView
xtype generate x = _n
xkey Return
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
xtype 7
xkey Return
xtype 8
xkey Return
xkey Ctrl+W
state DataEditor
xkey Alt+W
xclick menu/windowMenu/showCommand
front main
xclick menu/viewMenu
xclick menu/viewMenu/handleBreak
wait
xclick main/commandView
xtype list
xkey Return
wait
show main/winInfoView
# closed by File > Close: dropped
xclick main/commandView
xtype cls
xkey Return
wait
xclick main/commandView
xtype drop _all
xkey Return
wait
xclick main/commandView
xtype set obs 2
xkey Return
wait
xclick main/commandView
xtype generate x = _n
xkey Return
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
xtype 7
xkey Return
xtype 8
xkey Return
xkey Alt+F
xclick menu/fileMenu/performClose
state DataEditor
xkey Alt+W
xclick menu/windowMenu/showCommand
front main
xclick menu/viewMenu
xclick menu/viewMenu/handleBreak
wait
xclick main/commandView
xtype list
xkey Return
wait
show main/winInfoView
# closed by the window's close button: dropped
xclick main/commandView
xtype cls
xkey Return
wait
xclick main/commandView
xtype drop _all
xkey Return
wait
xclick main/commandView
xtype set obs 2
xkey Return
wait
xclick main/commandView
xtype generate x = _n
xkey Return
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
xtype 7
xkey Return
xtype 8
xkey Return
xclose DataEditor
state DataEditor
xkey Alt+W
xclick menu/windowMenu/showCommand
front main
xclick menu/viewMenu
xclick menu/viewMenu/handleBreak
wait
xclick main/commandView
xtype list
xkey Return
wait
show main/winInfoView
show main/reviewView
