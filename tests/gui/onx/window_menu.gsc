#! wm
# Written by make-window-menu: the Window menu lists every kind of window
# open and brings it in front, checks the panes that show, and the bar
# shows the Graph menu only while a graph is open.
prefs doeditOpenTabbed 0
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xtype cd project
xkey Return
wait
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xtype run mkproj
xkey Return
wait
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xtype set obs 5
xkey Return
wait
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xtype generate x = _n
xkey Return
wait
# The panes' items.
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xclick menu/windowMenu
state menu/windowMenu/showCommand
xkey Escape
xclick menu/windowMenu
state menu/windowMenu/showResults
xkey Escape
xclick menu/windowMenu
state menu/windowMenu/showReview
xkey Escape
xclick menu/windowMenu
state menu/windowMenu/showVariables
xkey Escape
xclick menu/windowMenu
state menu/windowMenu/showVariablesProperties
xkey Escape
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xclick menu/windowMenu
xclick menu/windowMenu/showReview
xclick menu/windowMenu
state menu/windowMenu/showReview
xkey Escape
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xclick menu/windowMenu
xclick menu/windowMenu/showReview
xclick menu/windowMenu
state menu/windowMenu/showReview
xkey Escape
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xclick menu/windowMenu
xclick menu/windowMenu/showVariables
xclick menu/windowMenu
state menu/windowMenu/showVariables
xkey Escape
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xclick menu/windowMenu
xclick menu/windowMenu/showVariables
xclick menu/windowMenu
state menu/windowMenu/showVariables
xkey Escape
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xclick menu/windowMenu
xclick menu/windowMenu/showVariablesProperties
xclick menu/windowMenu
state menu/windowMenu/showVariablesProperties
xkey Escape
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xclick menu/windowMenu
xclick menu/windowMenu/showVariablesProperties
xclick menu/windowMenu
state menu/windowMenu/showVariablesProperties
xkey Escape
# The windows' items.
barmenus
# main
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xclick menu/windowMenu
xclick menu/windowMenu/showResults
front main
xclick menu/windowMenu
state menu/windowMenu/showResults
xkey Escape
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xclick menu/windowMenu
xclick menu/windowMenu/showResults
front main
xclick menu/windowMenu
state menu/windowMenu/showResults
xkey Escape
# DataEditor
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xtype edit
xkey Return
wait
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
front DataEditor
xclick menu/windowMenu
state menu/windowMenu/dataEditorWindowAction
xkey Escape
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
front DataEditor
xclick menu/windowMenu
state menu/windowMenu/dataEditorWindowAction
xkey Escape
# VariablesManager
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xtype varmanage
xkey Return
wait
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xclick menu/windowMenu
xclick menu/windowMenu/variablesManager
front VariablesManager
xclick menu/windowMenu
state menu/windowMenu/variablesManager
xkey Escape
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xclick menu/windowMenu
xclick menu/windowMenu/variablesManager
front VariablesManager
xclick menu/windowMenu
state menu/windowMenu/variablesManager
xkey Escape
# DoEdit
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xtype doedit a.do
xkey Return
wait
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
front DoEdit
xclick menu/windowMenu
state menu/windowMenu/doEditWindowAction:0
xkey Escape
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
front DoEdit
xclick menu/windowMenu
state menu/windowMenu/doEditWindowAction:0
xkey Escape
# project
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xtype projmanager p1
xkey Return
wait
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
front DoEdit
xclick menu/windowMenu
state menu/windowMenu/doEditWindowAction:0
xkey Escape
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
front DoEdit
xclick menu/windowMenu
state menu/windowMenu/doEditWindowAction:0
xkey Escape
# Viewer
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xtype view ../viewer/plain.ovhlp
xkey Return
wait
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:0
front Viewer
xclick menu/windowMenu
state menu/windowMenu/tabbedWindowAction:0
xkey Escape
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:0
front Viewer
xclick menu/windowMenu
state menu/windowMenu/tabbedWindowAction:0
xkey Escape
# Graph
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xtype gr7 x x
xkey Return
wait
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
front Graph
xclick menu/windowMenu
state menu/windowMenu/tabbedWindowAction:1000
xkey Escape
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
front Graph
xclick menu/windowMenu
state menu/windowMenu/tabbedWindowAction:1000
xkey Escape
# SEM
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xtype run ../sem/sg_box_diagram.do d1
xkey Return
wait
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1001
front SEM
xclick menu/windowMenu
state menu/windowMenu/tabbedWindowAction:1001
xkey Escape
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1001
front SEM
xclick menu/windowMenu
state menu/windowMenu/tabbedWindowAction:1001
xkey Escape
# The Data Editor is listed once, under its window's title, in either
# mode, and checked while it is in front (switched between its modes
# without asking).
prefs editModeWarning 0
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xtype browse
xkey Return
wait
front DataEditor
xclick menu/windowMenu
show menu/windowMenu
xkey Escape
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xtype edit
xkey Return
wait
front DataEditor
xclick menu/windowMenu
show menu/windowMenu
xkey Escape
# The menu with every kind open.
xclick menu/windowMenu
show menu/windowMenu
xkey Escape
barmenus
# The Graph menu goes with the last graph.
# closed by Ctrl+W
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xtype gr7 x x
xkey Return
wait
barmenus
xclick Graph/view
xkey Ctrl+W
state Graph
barmenus
# closed by File > Close
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xtype gr7 x x
xkey Return
wait
barmenus
xclick Graph/view
xclick menu/fileMenu
xclick menu/fileMenu/performClose
state Graph
barmenus
# closed by the window manager's close
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xtype gr7 x x
xkey Return
wait
barmenus
xclose Graph
state Graph
barmenus
# closed by Window > Close All Graphs
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xtype gr7 x x
xkey Return
wait
barmenus
xclick menu/windowMenu
xclick menu/windowMenu/closeAllGraphsAction
state Graph
barmenus
