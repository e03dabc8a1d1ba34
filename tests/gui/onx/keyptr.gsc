#! wm-only
# The keys Ctrl+S, Ctrl+W and Ctrl+P act on the window the pointer was
# moved over, made key by the window manager without a click, after
# another window was key: each row twice. Made by tables.py.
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
xtype run ../sem/sg_model.do
xkey Return
wait
# the main window, a graph in front
xclick main/commandView
xtype gr7 x x
xkey Return
wait
resize Graph 240 160
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction
xclick Graph/view
front Graph
xmove main/commandView
front main
xkey Ctrl+S
show filePanel
panel cancel
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction
xclick Graph/view
front Graph
xmove main/commandView
front main
xkey Ctrl+W
state main/toolbar/Graph
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction
xclick Graph/view
front Graph
xmove main/commandView
front main
panel main19.pdf
xkey Ctrl+P
wait
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction
xclick Graph/view
front Graph
xmove main/commandView
front main
xkey Ctrl+S
show filePanel
panel cancel
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction
xclick Graph/view
front Graph
xmove main/commandView
front main
xkey Ctrl+W
state main/toolbar/Graph
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction
xclick Graph/view
front Graph
xmove main/commandView
front main
panel main20.pdf
xkey Ctrl+P
wait
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction
xclick Graph/view
front Graph
xkey Ctrl+W
state Graph
# Viewer (Viewer/winInfoView)
xclick main/commandView
xtype view ../viewer/plain.ovhlp
xkey Return
wait
resize Viewer 420 300
xclick main/commandView
front main
xmove Viewer/winInfoView
front Viewer
xkey Ctrl+S
front
xclick main/commandView
front main
xmove Viewer/winInfoView
front Viewer
panel Viewer21.pdf
xkey Ctrl+P
wait
xclick main/commandView
front main
xmove Viewer/winInfoView
front Viewer
xkey Ctrl+W
state Viewer
xclick main/commandView
xtype view ../viewer/plain.ovhlp
xkey Return
wait
resize Viewer 420 300
xclick main/commandView
front main
xmove Viewer/winInfoView
front Viewer
xkey Ctrl+S
front
xclick main/commandView
front main
xmove Viewer/winInfoView
front Viewer
panel Viewer22.pdf
xkey Ctrl+P
wait
xclick main/commandView
front main
xmove Viewer/winInfoView
front Viewer
xkey Ctrl+W
state Viewer
xclick main/commandView
xtype view ../viewer/plain.ovhlp
xkey Return
wait
resize Viewer 420 300
xclick main/commandView
front main
xmove Viewer/winInfoView
front Viewer
xkey Ctrl+W
state Viewer
# DoEdit (DoEdit/textView)
xclick main/commandView
xkey Ctrl+N
front DoEdit
resize DoEdit 420 300
xclick main/commandView
front main
xmove DoEdit/textView
front DoEdit
xkey Ctrl+S
show filePanel
panel cancel
xclick main/commandView
front main
xmove DoEdit/textView
front DoEdit
xkey Ctrl+W
state DoEdit
xclick main/commandView
xkey Ctrl+N
front DoEdit
resize DoEdit 420 300
xclick main/commandView
front main
xmove DoEdit/textView
front DoEdit
xkey Ctrl+S
show filePanel
panel cancel
xclick main/commandView
front main
xmove DoEdit/textView
front DoEdit
xkey Ctrl+W
state DoEdit
xclick main/commandView
xkey Ctrl+N
front DoEdit
resize DoEdit 420 300
xclick main/commandView
front main
xmove DoEdit/textView
front DoEdit
xkey Ctrl+W
state DoEdit
# DataEditor (DataEditor/gridView)
xclick main/commandView
xtype edit
xkey Return
wait
resize DataEditor 420 300
xclick main/commandView
front main
xmove DataEditor/gridView
front DataEditor
xkey Ctrl+S
show filePanel
panel cancel
xclick main/commandView
front main
xmove DataEditor/gridView
front DataEditor
panel DataEditor23.pdf
xkey Ctrl+P
wait
xclick main/commandView
front main
xmove DataEditor/gridView
front DataEditor
xkey Ctrl+W
state DataEditor
xclick main/commandView
xtype edit
xkey Return
wait
resize DataEditor 420 300
xclick main/commandView
front main
xmove DataEditor/gridView
front DataEditor
xkey Ctrl+S
show filePanel
panel cancel
xclick main/commandView
front main
xmove DataEditor/gridView
front DataEditor
panel DataEditor24.pdf
xkey Ctrl+P
wait
xclick main/commandView
front main
xmove DataEditor/gridView
front DataEditor
xkey Ctrl+W
state DataEditor
xclick main/commandView
xtype edit
xkey Return
wait
resize DataEditor 420 300
xclick main/commandView
front main
xmove DataEditor/gridView
front DataEditor
xkey Ctrl+W
state DataEditor
# Graph (Graph/view)
xclick main/commandView
xtype gr7 x x
xkey Return
wait
resize Graph 420 300
xclick main/commandView
front main
xmove Graph/view
front Graph
xkey Ctrl+S
show filePanel
panel cancel
xclick main/commandView
front main
xmove Graph/view
front Graph
panel Graph25.pdf
xkey Ctrl+P
wait
xclick main/commandView
front main
xmove Graph/view
front Graph
xkey Ctrl+W
state Graph
xclick main/commandView
xtype gr7 x x
xkey Return
wait
resize Graph 420 300
xclick main/commandView
front main
xmove Graph/view
front Graph
xkey Ctrl+S
show filePanel
panel cancel
xclick main/commandView
front main
xmove Graph/view
front Graph
panel Graph26.pdf
xkey Ctrl+P
wait
xclick main/commandView
front main
xmove Graph/view
front Graph
xkey Ctrl+W
state Graph
xclick main/commandView
xtype gr7 x x
xkey Return
wait
resize Graph 420 300
xclick main/commandView
front main
xmove Graph/view
front Graph
xkey Ctrl+W
state Graph
# VariablesManager (VariablesManager/variableEditorView)
xclick main/commandView
xtype varmanage
xkey Return
wait
resize VariablesManager 420 300
xclick main/commandView
front main
xmove VariablesManager/variableEditorView
front VariablesManager
xkey Ctrl+S
show filePanel
panel cancel
xclick main/commandView
front main
xmove VariablesManager/variableEditorView
front VariablesManager
panel VariablesManager27.pdf
xkey Ctrl+P
wait
xclick main/commandView
front main
xmove VariablesManager/variableEditorView
front VariablesManager
xkey Ctrl+W
state VariablesManager
xclick main/commandView
xtype varmanage
xkey Return
wait
resize VariablesManager 420 300
xclick main/commandView
front main
xmove VariablesManager/variableEditorView
front VariablesManager
xkey Ctrl+S
show filePanel
panel cancel
xclick main/commandView
front main
xmove VariablesManager/variableEditorView
front VariablesManager
panel VariablesManager28.pdf
xkey Ctrl+P
wait
xclick main/commandView
front main
xmove VariablesManager/variableEditorView
front VariablesManager
xkey Ctrl+W
state VariablesManager
xclick main/commandView
xtype varmanage
xkey Return
wait
resize VariablesManager 420 300
xclick main/commandView
front main
xmove VariablesManager/variableEditorView
front VariablesManager
xkey Ctrl+W
state VariablesManager
# SEM (SEM/canvas)
xclick main/commandView
xtype run ../sem/sg_box_diagram.do d1
xkey Return
wait
resize SEM 420 300
xclick main/commandView
front main
xmove SEM/canvas
front SEM
xkey Ctrl+S
show filePanel
panel cancel
xclick main/commandView
front main
xmove SEM/canvas
front SEM
panel SEM29.pdf
xkey Ctrl+P
wait
xclick main/commandView
front main
xmove SEM/canvas
front SEM
xkey Ctrl+W
state SEM
xclick main/commandView
xtype run ../sem/sg_box_diagram.do d1
xkey Return
wait
resize SEM 420 300
xclick main/commandView
front main
xmove SEM/canvas
front SEM
xkey Ctrl+S
show filePanel
panel cancel
xclick main/commandView
front main
xmove SEM/canvas
front SEM
panel SEM30.pdf
xkey Ctrl+P
wait
xclick main/commandView
front main
xmove SEM/canvas
front SEM
xkey Ctrl+W
state SEM
xclick main/commandView
xtype run ../sem/sg_box_diagram.do d1
xkey Return
wait
resize SEM 420 300
xclick main/commandView
front main
xmove SEM/canvas
front SEM
xkey Ctrl+W
state SEM
# DoEdit (DoEdit/project/outlineView)
xclick main/commandView
xtype projmanager p1
xkey Return
wait
front DoEdit
resize DoEdit 420 300
xclick main/commandView
front main
xmove DoEdit/project/outlineView
front DoEdit
outside replace p1.ovpr <project version="1" name="p1" collapsed="0"><file name="a.do" path="a.do" relative="1"/></project>
answer user key Return
xkey Ctrl+S
alerts
xclick main/commandView
front main
xmove DoEdit/project/outlineView
front DoEdit
xkey Ctrl+W
state DoEdit
xclick main/commandView
xtype projmanager p1
xkey Return
wait
front DoEdit
resize DoEdit 420 300
xclick main/commandView
front main
xmove DoEdit/project/outlineView
front DoEdit
outside replace p1.ovpr <project version="1" name="p1" collapsed="0"><file name="a.do" path="a.do" relative="1"/></project>
answer user key Return
xkey Ctrl+S
alerts
xclick main/commandView
front main
xmove DoEdit/project/outlineView
front DoEdit
xkey Ctrl+W
state DoEdit
xclick main/commandView
xtype projmanager p1
xkey Return
wait
front DoEdit
resize DoEdit 420 300
xclick main/commandView
front main
xmove DoEdit/project/outlineView
front DoEdit
xkey Ctrl+W
state DoEdit
xclick main/commandView
xtype shell LC_ALL=C ls *.pdf | xargs -I@ sh -c "echo @; pdftotext -l 1 @ - | grep -v -E -e ^User: -e [0-9]+:[0-9]+:[0-9]+ | grep . | sed -n '/\//q;p' | head -n 2" > printed.txt
xkey Return
wait
head printed.txt 4000
