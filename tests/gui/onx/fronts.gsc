#! wm-only
# Written by make-fronts: every kind of window, minimised, comes back by
# each way the program brings it in front. `fronts` lists the kinds and
# their routes as the program has them; `fronts left` names those the rows
# have not brought back.
fronts
# The Data Editor switches between its modes, and a script editor window
# closes with its tabs, without asking.
prefs editModeWarning 0
prefs doeditMultipleTabsWarning 0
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
# script editor
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xtype doedit a.do
xkey Return
wait
xshown DoEdit
xminimize DoEdit
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
state "main/toolbar/Do-file Editor"
xclick "main/toolbar/Do-file Editor"
wait
xshown DoEdit
xminimize DoEdit
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xclick menu/windowMenu
xclick menu/windowMenu/SelectTopDofile
wait
xshown DoEdit
xminimize DoEdit
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
wait
xshown DoEdit
xminimize DoEdit
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xclick menu/fileMenu
xclick menu/fileMenu/newDofile
wait
xshown DoEdit
xminimize DoEdit
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xclick main/commandView
xkey Ctrl+N
wait
xshown DoEdit
xminimize DoEdit
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xclick main/commandView
xtype doedit a.do
xkey Return
wait
wait
xshown DoEdit
xminimize DoEdit
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
panel a.do
xclick menu/fileMenu
xclick menu/fileMenu/openDocument
wait
xshown DoEdit
xminimize DoEdit
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
panel p3.ovpr
xclick menu/fileMenu
xclick menu/fileMenu/newProject
wait
xshown DoEdit
xclose DoEdit
state DoEdit
# project
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xtype projmanager p1
xkey Return
wait
xshown DoEdit
xminimize DoEdit
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xclick main/commandView
xtype projmanager p1
xkey Return
wait
wait
xshown DoEdit
xminimize DoEdit
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xclick menu/windowMenu
xclick menu/windowMenu/doEditWindowAction:0
wait
xshown DoEdit
xminimize DoEdit
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
state "main/toolbar/Do-file Editor"
xclick "main/toolbar/Do-file Editor"
wait
xshown DoEdit
xminimize DoEdit
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
panel p4.ovpr
xclick menu/fileMenu
xclick menu/fileMenu/newProject
wait
xshown DoEdit
xclose DoEdit
xclose DoEdit
state DoEdit
# Viewer
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xtype view ../viewer/plain.ovhlp
xkey Return
wait
xshown Viewer
xminimize Viewer
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:0
wait
xshown Viewer
xminimize Viewer
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
state main/toolbar/Viewer
xclick main/toolbar/Viewer
wait
xshown Viewer
xminimize Viewer
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xclick menu/windowMenu
xclick menu/windowMenu/handleViewerItem
wait
xshown Viewer
xminimize Viewer
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xclick menu/helpMenu
xclick menu/helpMenu/handleHelpMenu:1002
wait
xshown Viewer
xminimize Viewer
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xclick main/commandView
xtype view ../viewer/plain.ovhlp
xkey Return
wait
wait
xshown Viewer
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xclick menu/windowMenu
xclick menu/windowMenu/closeAllViewersAction
state Viewer
# Data Editor
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xtype edit
xkey Return
wait
xshown DataEditor
xminimize DataEditor
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
state "main/toolbar/Data Editor"
xclick "main/toolbar/Data Editor"
wait
xshown DataEditor
xminimize DataEditor
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
state "main/toolbar/Data Browser"
xclick "main/toolbar/Data Browser"
wait
xshown DataEditor
xminimize DataEditor
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xclick menu/windowMenu
xclick menu/windowMenu/dataEditorWindowAction
wait
xshown DataEditor
xminimize DataEditor
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xclick menu/windowMenu
xclick menu/windowMenu/showDataEditor
wait
xshown DataEditor
xminimize DataEditor
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xclick menu/windowMenu
xclick menu/windowMenu/showDataBrowser
wait
xshown DataEditor
xminimize DataEditor
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xclick main/commandView
xtype edit
xkey Return
wait
wait
xshown DataEditor
xminimize DataEditor
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xclick main/commandView
xtype browse
xkey Return
wait
wait
xshown DataEditor
xclose DataEditor
state DataEditor
# graph
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xtype gr7 x x
xkey Return
wait
xshown Graph
xminimize Graph
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
state main/toolbar/Graph
xclick main/toolbar/Graph
wait
xshown Graph
xminimize Graph
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xclick menu/windowMenu
xclick menu/windowMenu/selectTopGraphAction
wait
xshown Graph
xminimize Graph
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
wait
xshown Graph
xminimize Graph
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xclick main/commandView
xtype gr7 x x
xkey Return
wait
wait
xshown Graph
xclose Graph
state Graph
# SEM builder
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xtype run ../sem/sg_box_diagram.do d1
xkey Return
wait
xshown SEM
xminimize SEM
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
state main/toolbar/Graph
xclick main/toolbar/Graph
wait
xshown SEM
xminimize SEM
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xclick menu/windowMenu
xclick menu/windowMenu/selectTopGraphAction
wait
xshown SEM
xminimize SEM
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
wait
xshown SEM
xminimize SEM
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xtype gdi init 6 4 255 255 255, sem name(d2)
xkey Return
wait
xtype gdi end
xkey Return
wait
wait
xshown SEM
xminimize SEM
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xtype gdi init 6 4 255 255 255, sem name(d1)
xkey Return
wait
xtype gdi end
xkey Return
wait
wait
xshown SEM
answer 1000
xclose SEM
state SEM
# Variables Manager
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xtype varmanage
xkey Return
wait
xshown VariablesManager
xminimize VariablesManager
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xclick menu/windowMenu
xclick menu/windowMenu/variablesManager
wait
xshown VariablesManager
xminimize VariablesManager
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xclick menu/ovData
xclick "menu/ovData/Variables Manager"
wait
xshown VariablesManager
xminimize VariablesManager
xclick menu/windowMenu
xclick menu/windowMenu/showCommand
xclick main/commandView
front main
xclick main/commandView
xtype varmanage
xkey Return
wait
wait
xshown VariablesManager
xclose VariablesManager
state VariablesManager
# The windows as the Window menu lists them at the end.
xclick menu/windowMenu
show menu/windowMenu
xkey Escape
fronts left
