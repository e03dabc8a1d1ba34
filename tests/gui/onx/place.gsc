#! wm
# Written by make-place: every kind of window opened as a user opens it
# with the others open; `xbars` reads from the X server whether the
# window in front covers another window's menu bar, toolbar or Command
# line. Each window is then made smaller, as a user makes room.
# Scripts open in windows of their own, not as tabs of the one in front.
prefs doeditOpenTabbed 0
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
front main
xtype cd project
xkey Return
wait
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
front main
xtype run mkproj
xkey Return
wait
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
front main
xtype set obs 5
xkey Return
wait
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
front main
xtype generate x = _n
xkey Return
wait
xbars
# SEM
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
front main
xtype run ../sem/sg_box_diagram.do d1
xkey Return
wait
xbars
front
resize SEM 400 200
# project
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
front main
xtype projmanager p1
xkey Return
wait
xbars
front
resize DoEdit 400 200
# DataEditor
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
wait
xbars
front
resize DataEditor 400 200
# DoEdit
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
front main
xkey Ctrl+N
front DoEdit
xbars
front
resize DoEdit 400 200
# Viewer
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
front main
xtype view ../viewer/plain.ovhlp
xkey Return
wait
xbars
front
resize Viewer 400 200
# VariablesManager
xclick menu/windowMenu
xclick menu/windowMenu/variablesManager
wait
xbars
front
resize VariablesManager 400 200
# Graph
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
front main
xtype gr7 x x
xkey Return
wait
xbars
front
resize Graph 400 200
# dialog
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
front main
xtype cd ../dialog
xkey Return
wait
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
front main
xtype _dialog show t
xkey Return
wait
xbars
front
resize t_dlg 400 200
# The kinds of window shown.
xbars
