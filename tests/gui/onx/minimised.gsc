#! wm-only
# Written by make-minimised: no window minimised comes back, and none takes
# what is typed at the Command pane, whichever other window was minimised
# with it and whatever the command. The kinds, as the program lists them:
fronts
prefs editModeWarning 0
xclick main/commandView
xtype cd project
xkey Return
wait
xclick main/commandView
xtype run mkproj
xkey Return
wait
xclick main/commandView
xtype set obs 5
xkey Return
wait
xclick main/commandView
xtype generate x = _n
xkey Return
wait
xclick main/commandView
xtype generate y = 6 - _n
xkey Return
wait
# DataEditor
xclick main/commandView
xtype edit
xkey Return
wait
xshown DataEditor
# DoEdit
xclick main/commandView
xtype doedit a.do
xkey Return
wait
xshown DoEdit
# Graph
xclick main/commandView
xtype gr7 x x
xkey Return
wait
xshown Graph
# SEM
xclick main/commandView
xtype run ../sem/sg_box_diagram.do d1
xkey Return
wait
xshown SEM
# VariablesManager
xclick main/commandView
xtype varmanage
xkey Return
wait
xshown VariablesManager
# Viewer
xclick main/commandView
xtype view ../viewer/plain.ovhlp
xkey Return
wait
xshown Viewer
xclick main/commandView
xtype edit
xkey Return
wait
xclick menu/ovData
xclick menu/ovData/snapshotsAction
xshown Snapshots
xminimize DataEditor
xshown Snapshots
xunminimize DataEditor
xshown Snapshots
# Every ordered pair of kinds.
xminimize DataEditor
xminimize DoEdit
xclick main/commandView
xtype display "DataEditor then DoEdit"
xkey Return
wait
xminimised
xunminimize DataEditor
xunminimize DoEdit
xminimize DataEditor
xminimize Graph
xclick main/commandView
xtype display "DataEditor then Graph"
xkey Return
wait
xminimised
xunminimize DataEditor
xunminimize Graph
xminimize DataEditor
xminimize SEM
xclick main/commandView
xtype display "DataEditor then SEM"
xkey Return
wait
xminimised
xunminimize DataEditor
xunminimize SEM
xminimize DataEditor
xminimize VariablesManager
xclick main/commandView
xtype display "DataEditor then VariablesManager"
xkey Return
wait
xminimised
xunminimize DataEditor
xunminimize VariablesManager
xminimize DataEditor
xminimize Viewer
xclick main/commandView
xtype display "DataEditor then Viewer"
xkey Return
wait
xminimised
xunminimize DataEditor
xunminimize Viewer
xminimize DoEdit
xminimize DataEditor
xclick main/commandView
xtype display "DoEdit then DataEditor"
xkey Return
wait
xminimised
xunminimize DoEdit
xunminimize DataEditor
xminimize DoEdit
xminimize Graph
xclick main/commandView
xtype display "DoEdit then Graph"
xkey Return
wait
xminimised
xunminimize DoEdit
xunminimize Graph
xminimize DoEdit
xminimize SEM
xclick main/commandView
xtype display "DoEdit then SEM"
xkey Return
wait
xminimised
xunminimize DoEdit
xunminimize SEM
xminimize DoEdit
xminimize VariablesManager
xclick main/commandView
xtype display "DoEdit then VariablesManager"
xkey Return
wait
xminimised
xunminimize DoEdit
xunminimize VariablesManager
xminimize DoEdit
xminimize Viewer
xclick main/commandView
xtype display "DoEdit then Viewer"
xkey Return
wait
xminimised
xunminimize DoEdit
xunminimize Viewer
xminimize Graph
xminimize DataEditor
xclick main/commandView
xtype display "Graph then DataEditor"
xkey Return
wait
xminimised
xunminimize Graph
xunminimize DataEditor
xminimize Graph
xminimize DoEdit
xclick main/commandView
xtype display "Graph then DoEdit"
xkey Return
wait
xminimised
xunminimize Graph
xunminimize DoEdit
xminimize Graph
xminimize SEM
xclick main/commandView
xtype display "Graph then SEM"
xkey Return
wait
xminimised
xunminimize Graph
xunminimize SEM
xminimize Graph
xminimize VariablesManager
xclick main/commandView
xtype display "Graph then VariablesManager"
xkey Return
wait
xminimised
xunminimize Graph
xunminimize VariablesManager
xminimize Graph
xminimize Viewer
xclick main/commandView
xtype display "Graph then Viewer"
xkey Return
wait
xminimised
xunminimize Graph
xunminimize Viewer
xminimize SEM
xminimize DataEditor
xclick main/commandView
xtype display "SEM then DataEditor"
xkey Return
wait
xminimised
xunminimize SEM
xunminimize DataEditor
xminimize SEM
xminimize DoEdit
xclick main/commandView
xtype display "SEM then DoEdit"
xkey Return
wait
xminimised
xunminimize SEM
xunminimize DoEdit
xminimize SEM
xminimize Graph
xclick main/commandView
xtype display "SEM then Graph"
xkey Return
wait
xminimised
xunminimize SEM
xunminimize Graph
xminimize SEM
xminimize VariablesManager
xclick main/commandView
xtype display "SEM then VariablesManager"
xkey Return
wait
xminimised
xunminimize SEM
xunminimize VariablesManager
xminimize SEM
xminimize Viewer
xclick main/commandView
xtype display "SEM then Viewer"
xkey Return
wait
xminimised
xunminimize SEM
xunminimize Viewer
xminimize VariablesManager
xminimize DataEditor
xclick main/commandView
xtype display "VariablesManager then DataEditor"
xkey Return
wait
xminimised
xunminimize VariablesManager
xunminimize DataEditor
xminimize VariablesManager
xminimize DoEdit
xclick main/commandView
xtype display "VariablesManager then DoEdit"
xkey Return
wait
xminimised
xunminimize VariablesManager
xunminimize DoEdit
xminimize VariablesManager
xminimize Graph
xclick main/commandView
xtype display "VariablesManager then Graph"
xkey Return
wait
xminimised
xunminimize VariablesManager
xunminimize Graph
xminimize VariablesManager
xminimize SEM
xclick main/commandView
xtype display "VariablesManager then SEM"
xkey Return
wait
xminimised
xunminimize VariablesManager
xunminimize SEM
xminimize VariablesManager
xminimize Viewer
xclick main/commandView
xtype display "VariablesManager then Viewer"
xkey Return
wait
xminimised
xunminimize VariablesManager
xunminimize Viewer
xminimize Viewer
xminimize DataEditor
xclick main/commandView
xtype display "Viewer then DataEditor"
xkey Return
wait
xminimised
xunminimize Viewer
xunminimize DataEditor
xminimize Viewer
xminimize DoEdit
xclick main/commandView
xtype display "Viewer then DoEdit"
xkey Return
wait
xminimised
xunminimize Viewer
xunminimize DoEdit
xminimize Viewer
xminimize Graph
xclick main/commandView
xtype display "Viewer then Graph"
xkey Return
wait
xminimised
xunminimize Viewer
xunminimize Graph
xminimize Viewer
xminimize SEM
xclick main/commandView
xtype display "Viewer then SEM"
xkey Return
wait
xminimised
xunminimize Viewer
xunminimize SEM
xminimize Viewer
xminimize VariablesManager
xclick main/commandView
xtype display "Viewer then VariablesManager"
xkey Return
wait
xminimised
xunminimize Viewer
xunminimize VariablesManager
# The data as the rows left them, and the lines they ran.
typed
show DataEditor/gridView
# Every window minimised, a project's too, and each command run.
xclick main/commandView
xtype projmanager p1
xkey Return
wait
xminimize every
xclick main/commandView
xtype display 3+3
xkey Return
wait
xminimised
xclick main/commandView
xtype list
xkey Return
wait
xminimised
xclick main/commandView
xtype describe
xkey Return
wait
xminimised
xclick main/commandView
xtype order y
xkey Return
wait
xminimised
xclick main/commandView
xtype generate z = 2*x
xkey Return
wait
xminimised
xclick main/commandView
xtype replace z = 1 in 2
xkey Return
wait
xminimised
xclick main/commandView
xtype sort y
xkey Return
wait
xminimised
xclick main/commandView
xtype summarize x
xkey Return
wait
xminimised
xclick main/commandView
xtype drop z
xkey Return
wait
xminimised
xclick main/commandView
xtype rename y why
xkey Return
wait
xminimised
xclick main/commandView
xtype rename why y
xkey Return
wait
xminimised
xclick main/commandView
xtype snapshot save
xkey Return
wait
xminimised
xclick main/commandView
xtype snapshot restore 1
xkey Return
wait
xminimised
xclick main/commandView
xtype save minimised, replace
xkey Return
wait
xminimised
xclick main/commandView
xtype use minimised, clear
xkey Return
wait
xminimised
xclick main/commandView
xtype preserve
xkey Return
wait
xminimised
xclick main/commandView
xtype restore
xkey Return
wait
xminimised
typed
