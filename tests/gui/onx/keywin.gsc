#! wm
# The key window, the one the bar's items and their keys act on, made by
# a click in any pane of a window (read-only ones too) as by a key in it:
# each row reaches a window from another key window, then chooses an item
# of the File menu or presses its keys, twice; the panel's title says
# whose Save acted, the window's state whether its Close did. Made by
# tables.py.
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
xclick main/commandView
front main
xclick menu/fileMenu
xclick menu/fileMenu/saveDocumentAs
show filePanel
panel cancel
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction
xclick Graph/view
front Graph
xclick main/commandView
front main
xclick menu/fileMenu
xclick menu/fileMenu/saveDocument
show filePanel
panel cancel
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction
xclick Graph/view
front Graph
xclick main/commandView
front main
xkey Ctrl+S
show filePanel
panel cancel
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction
xclick Graph/view
front Graph
xclick main/commandView
front main
xclick menu/fileMenu
xclick menu/fileMenu/performClose
front
xkey Escape
state main/toolbar/Graph
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction
xclick Graph/view
front Graph
xclick main/commandView
front main
xkey Ctrl+W
state main/toolbar/Graph
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction
xclick Graph/view
front Graph
xclick main/commandView
front main
panel main1.pdf
xkey Ctrl+P
wait
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction
xclick Graph/view
front Graph
xclick main/commandView
front main
xclick menu/fileMenu
xclick menu/fileMenu/saveDocumentAs
show filePanel
panel cancel
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction
xclick Graph/view
front Graph
xclick main/commandView
front main
xclick menu/fileMenu
xclick menu/fileMenu/saveDocument
show filePanel
panel cancel
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction
xclick Graph/view
front Graph
xclick main/commandView
front main
xkey Ctrl+S
show filePanel
panel cancel
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction
xclick Graph/view
front Graph
xclick main/commandView
front main
xclick menu/fileMenu
xclick menu/fileMenu/performClose
front
xkey Escape
state main/toolbar/Graph
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction
xclick Graph/view
front Graph
xclick main/commandView
front main
xkey Ctrl+W
state main/toolbar/Graph
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction
xclick Graph/view
front Graph
xclick main/commandView
front main
panel main2.pdf
xkey Ctrl+P
wait
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction
xclick Graph/view
front Graph
xclick main/reviewView
front main
xclick menu/fileMenu
xclick menu/fileMenu/saveDocumentAs
show filePanel
panel cancel
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction
xclick Graph/view
front Graph
xclick main/reviewView
front main
xclick menu/fileMenu
xclick menu/fileMenu/saveDocument
show filePanel
panel cancel
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction
xclick Graph/view
front Graph
xclick main/reviewView
front main
xkey Ctrl+S
show filePanel
panel cancel
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction
xclick Graph/view
front Graph
xclick main/reviewView
front main
xclick menu/fileMenu
xclick menu/fileMenu/performClose
front
xkey Escape
state main/toolbar/Graph
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction
xclick Graph/view
front Graph
xclick main/reviewView
front main
xkey Ctrl+W
state main/toolbar/Graph
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction
xclick Graph/view
front Graph
xclick main/reviewView
front main
panel main3.pdf
xkey Ctrl+P
wait
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction
xclick Graph/view
front Graph
xclick main/reviewView
front main
xclick menu/fileMenu
xclick menu/fileMenu/saveDocumentAs
show filePanel
panel cancel
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction
xclick Graph/view
front Graph
xclick main/reviewView
front main
xclick menu/fileMenu
xclick menu/fileMenu/saveDocument
show filePanel
panel cancel
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction
xclick Graph/view
front Graph
xclick main/reviewView
front main
xkey Ctrl+S
show filePanel
panel cancel
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction
xclick Graph/view
front Graph
xclick main/reviewView
front main
xclick menu/fileMenu
xclick menu/fileMenu/performClose
front
xkey Escape
state main/toolbar/Graph
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction
xclick Graph/view
front Graph
xclick main/reviewView
front main
xkey Ctrl+W
state main/toolbar/Graph
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction
xclick Graph/view
front Graph
xclick main/reviewView
front main
panel main4.pdf
xkey Ctrl+P
wait
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction
xclick Graph/view
front Graph
xclick main/resultsScrollView
front main
xclick menu/fileMenu
xclick menu/fileMenu/saveDocumentAs
show filePanel
panel cancel
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction
xclick Graph/view
front Graph
xclick main/resultsScrollView
front main
xclick menu/fileMenu
xclick menu/fileMenu/saveDocument
show filePanel
panel cancel
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction
xclick Graph/view
front Graph
xclick main/resultsScrollView
front main
xkey Ctrl+S
show filePanel
panel cancel
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction
xclick Graph/view
front Graph
xclick main/resultsScrollView
front main
xclick menu/fileMenu
xclick menu/fileMenu/performClose
front
xkey Escape
state main/toolbar/Graph
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction
xclick Graph/view
front Graph
xclick main/resultsScrollView
front main
xkey Ctrl+W
state main/toolbar/Graph
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction
xclick Graph/view
front Graph
xclick main/resultsScrollView
front main
panel main5.pdf
xkey Ctrl+P
wait
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction
xclick Graph/view
front Graph
xclick main/resultsScrollView
front main
xclick menu/fileMenu
xclick menu/fileMenu/saveDocumentAs
show filePanel
panel cancel
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction
xclick Graph/view
front Graph
xclick main/resultsScrollView
front main
xclick menu/fileMenu
xclick menu/fileMenu/saveDocument
show filePanel
panel cancel
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction
xclick Graph/view
front Graph
xclick main/resultsScrollView
front main
xkey Ctrl+S
show filePanel
panel cancel
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction
xclick Graph/view
front Graph
xclick main/resultsScrollView
front main
xclick menu/fileMenu
xclick menu/fileMenu/performClose
front
xkey Escape
state main/toolbar/Graph
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction
xclick Graph/view
front Graph
xclick main/resultsScrollView
front main
xkey Ctrl+W
state main/toolbar/Graph
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction
xclick Graph/view
front Graph
xclick main/resultsScrollView
front main
panel main6.pdf
xkey Ctrl+P
wait
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction
xclick Graph/view
front Graph
xclick menu/fileMenu
xkey Escape
front
xkey End
front
xclick menu/fileMenu
xclick menu/fileMenu/saveDocumentAs
show filePanel
panel cancel
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction
xclick Graph/view
front Graph
xclick menu/fileMenu
xkey Escape
front
xkey End
front
xclick menu/fileMenu
xclick menu/fileMenu/saveDocument
show filePanel
panel cancel
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction
xclick Graph/view
front Graph
xclick menu/fileMenu
xkey Escape
front
xkey End
front
xkey Ctrl+S
show filePanel
panel cancel
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction
xclick Graph/view
front Graph
xclick menu/fileMenu
xkey Escape
front
xkey End
front
xclick menu/fileMenu
xclick menu/fileMenu/performClose
front
xkey Escape
state main/toolbar/Graph
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction
xclick Graph/view
front Graph
xclick menu/fileMenu
xkey Escape
front
xkey End
front
xkey Ctrl+W
state main/toolbar/Graph
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction
xclick Graph/view
front Graph
xclick menu/fileMenu
xkey Escape
front
xkey End
front
panel main7.pdf
xkey Ctrl+P
wait
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction
xclick Graph/view
front Graph
xclick menu/fileMenu
xkey Escape
front
xkey End
front
xclick menu/fileMenu
xclick menu/fileMenu/saveDocumentAs
show filePanel
panel cancel
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction
xclick Graph/view
front Graph
xclick menu/fileMenu
xkey Escape
front
xkey End
front
xclick menu/fileMenu
xclick menu/fileMenu/saveDocument
show filePanel
panel cancel
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction
xclick Graph/view
front Graph
xclick menu/fileMenu
xkey Escape
front
xkey End
front
xkey Ctrl+S
show filePanel
panel cancel
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction
xclick Graph/view
front Graph
xclick menu/fileMenu
xkey Escape
front
xkey End
front
xclick menu/fileMenu
xclick menu/fileMenu/performClose
front
xkey Escape
state main/toolbar/Graph
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction
xclick Graph/view
front Graph
xclick menu/fileMenu
xkey Escape
front
xkey End
front
xkey Ctrl+W
state main/toolbar/Graph
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction
xclick Graph/view
front Graph
xclick menu/fileMenu
xkey Escape
front
xkey End
front
panel main8.pdf
xkey Ctrl+P
wait
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction
xclick Graph/view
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
xclick Viewer/winInfoView
front Viewer
xkey Alt+F
state menu/fileMenu/saveDocumentAs
xkey Escape
xclick main/commandView
front main
xclick Viewer/winInfoView
front Viewer
xkey Alt+F
state menu/fileMenu/saveDocument
xkey Escape
xclick main/commandView
front main
xclick Viewer/winInfoView
front Viewer
xkey Ctrl+S
front
xclick main/commandView
front main
xclick Viewer/winInfoView
front Viewer
xkey Alt+F
xclick menu/fileMenu/performClose
state Viewer
xclick main/commandView
xtype view ../viewer/plain.ovhlp
xkey Return
wait
resize Viewer 420 300
xclick main/commandView
front main
xclick Viewer/winInfoView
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
xclick Viewer/winInfoView
front Viewer
panel Viewer9.pdf
xkey Ctrl+P
wait
xclick main/commandView
front main
xclick Viewer/winInfoView
front Viewer
xkey Alt+F
state menu/fileMenu/saveDocumentAs
xkey Escape
xclick main/commandView
front main
xclick Viewer/winInfoView
front Viewer
xkey Alt+F
state menu/fileMenu/saveDocument
xkey Escape
xclick main/commandView
front main
xclick Viewer/winInfoView
front Viewer
xkey Ctrl+S
front
xclick main/commandView
front main
xclick Viewer/winInfoView
front Viewer
xkey Alt+F
xclick menu/fileMenu/performClose
state Viewer
xclick main/commandView
xtype view ../viewer/plain.ovhlp
xkey Return
wait
resize Viewer 420 300
xclick main/commandView
front main
xclick Viewer/winInfoView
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
xclick Viewer/winInfoView
front Viewer
panel Viewer10.pdf
xkey Ctrl+P
wait
xclick main/commandView
front main
xclick Viewer/winInfoView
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
xclick DoEdit/textView
front DoEdit
xkey Alt+F
xclick menu/fileMenu/saveDocumentAs
show filePanel
panel cancel
xclick main/commandView
front main
xclick DoEdit/textView
front DoEdit
xkey Alt+F
xclick menu/fileMenu/saveDocument
show filePanel
panel cancel
xclick main/commandView
front main
xclick DoEdit/textView
front DoEdit
xkey Ctrl+S
show filePanel
panel cancel
xclick main/commandView
front main
xclick DoEdit/textView
front DoEdit
xkey Alt+F
xclick menu/fileMenu/performClose
state DoEdit
xclick main/commandView
xkey Ctrl+N
front DoEdit
resize DoEdit 420 300
xclick main/commandView
front main
xclick DoEdit/textView
front DoEdit
xkey Ctrl+W
state DoEdit
xclick main/commandView
xkey Ctrl+N
front DoEdit
resize DoEdit 420 300
xclick main/commandView
front main
xclick DoEdit/textView
front DoEdit
xkey Alt+F
xclick menu/fileMenu/saveDocumentAs
show filePanel
panel cancel
xclick main/commandView
front main
xclick DoEdit/textView
front DoEdit
xkey Alt+F
xclick menu/fileMenu/saveDocument
show filePanel
panel cancel
xclick main/commandView
front main
xclick DoEdit/textView
front DoEdit
xkey Ctrl+S
show filePanel
panel cancel
xclick main/commandView
front main
xclick DoEdit/textView
front DoEdit
xkey Alt+F
xclick menu/fileMenu/performClose
state DoEdit
xclick main/commandView
xkey Ctrl+N
front DoEdit
resize DoEdit 420 300
xclick main/commandView
front main
xclick DoEdit/textView
front DoEdit
xkey Ctrl+W
state DoEdit
xclick main/commandView
xkey Ctrl+N
front DoEdit
resize DoEdit 420 300
xclick main/commandView
front main
xclick DoEdit/textView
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
xclick DataEditor/gridView
front DataEditor
xkey Alt+F
xclick menu/fileMenu/saveDocumentAs
show filePanel
panel cancel
xclick main/commandView
front main
xclick DataEditor/gridView
front DataEditor
xkey Alt+F
xclick menu/fileMenu/saveDocument
show filePanel
panel cancel
xclick main/commandView
front main
xclick DataEditor/gridView
front DataEditor
xkey Ctrl+S
show filePanel
panel cancel
xclick main/commandView
front main
xclick DataEditor/gridView
front DataEditor
xkey Alt+F
xclick menu/fileMenu/performClose
state DataEditor
xclick main/commandView
xtype edit
xkey Return
wait
resize DataEditor 420 300
xclick main/commandView
front main
xclick DataEditor/gridView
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
xclick DataEditor/gridView
front DataEditor
panel DataEditor11.pdf
xkey Ctrl+P
wait
xclick main/commandView
front main
xclick DataEditor/gridView
front DataEditor
xkey Alt+F
xclick menu/fileMenu/saveDocumentAs
show filePanel
panel cancel
xclick main/commandView
front main
xclick DataEditor/gridView
front DataEditor
xkey Alt+F
xclick menu/fileMenu/saveDocument
show filePanel
panel cancel
xclick main/commandView
front main
xclick DataEditor/gridView
front DataEditor
xkey Ctrl+S
show filePanel
panel cancel
xclick main/commandView
front main
xclick DataEditor/gridView
front DataEditor
xkey Alt+F
xclick menu/fileMenu/performClose
state DataEditor
xclick main/commandView
xtype edit
xkey Return
wait
resize DataEditor 420 300
xclick main/commandView
front main
xclick DataEditor/gridView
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
xclick DataEditor/gridView
front DataEditor
panel DataEditor12.pdf
xkey Ctrl+P
wait
xclick main/commandView
front main
xclick DataEditor/gridView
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
xclick Graph/view
front Graph
xkey Alt+F
xclick menu/fileMenu/saveDocumentAs
show filePanel
panel cancel
xclick main/commandView
front main
xclick Graph/view
front Graph
xkey Alt+F
xclick menu/fileMenu/saveDocument
show filePanel
panel cancel
xclick main/commandView
front main
xclick Graph/view
front Graph
xkey Ctrl+S
show filePanel
panel cancel
xclick main/commandView
front main
xclick Graph/view
front Graph
xkey Alt+F
xclick menu/fileMenu/performClose
state Graph
xclick main/commandView
xtype gr7 x x
xkey Return
wait
resize Graph 420 300
xclick main/commandView
front main
xclick Graph/view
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
xclick Graph/view
front Graph
panel Graph13.pdf
xkey Ctrl+P
wait
xclick main/commandView
front main
xclick Graph/view
front Graph
xkey Alt+F
xclick menu/fileMenu/saveDocumentAs
show filePanel
panel cancel
xclick main/commandView
front main
xclick Graph/view
front Graph
xkey Alt+F
xclick menu/fileMenu/saveDocument
show filePanel
panel cancel
xclick main/commandView
front main
xclick Graph/view
front Graph
xkey Ctrl+S
show filePanel
panel cancel
xclick main/commandView
front main
xclick Graph/view
front Graph
xkey Alt+F
xclick menu/fileMenu/performClose
state Graph
xclick main/commandView
xtype gr7 x x
xkey Return
wait
resize Graph 420 300
xclick main/commandView
front main
xclick Graph/view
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
xclick Graph/view
front Graph
panel Graph14.pdf
xkey Ctrl+P
wait
xclick main/commandView
front main
xclick Graph/view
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
xclick VariablesManager/variableEditorView
front VariablesManager
xkey Alt+F
xclick menu/fileMenu/saveDocumentAs
show filePanel
panel cancel
xclick main/commandView
front main
xclick VariablesManager/variableEditorView
front VariablesManager
xkey Alt+F
xclick menu/fileMenu/saveDocument
show filePanel
panel cancel
xclick main/commandView
front main
xclick VariablesManager/variableEditorView
front VariablesManager
xkey Ctrl+S
show filePanel
panel cancel
xclick main/commandView
front main
xclick VariablesManager/variableEditorView
front VariablesManager
xkey Alt+F
xclick menu/fileMenu/performClose
state VariablesManager
xclick main/commandView
xtype varmanage
xkey Return
wait
resize VariablesManager 420 300
xclick main/commandView
front main
xclick VariablesManager/variableEditorView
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
xclick VariablesManager/variableEditorView
front VariablesManager
panel VariablesManager15.pdf
xkey Ctrl+P
wait
xclick main/commandView
front main
xclick VariablesManager/variableEditorView
front VariablesManager
xkey Alt+F
xclick menu/fileMenu/saveDocumentAs
show filePanel
panel cancel
xclick main/commandView
front main
xclick VariablesManager/variableEditorView
front VariablesManager
xkey Alt+F
xclick menu/fileMenu/saveDocument
show filePanel
panel cancel
xclick main/commandView
front main
xclick VariablesManager/variableEditorView
front VariablesManager
xkey Ctrl+S
show filePanel
panel cancel
xclick main/commandView
front main
xclick VariablesManager/variableEditorView
front VariablesManager
xkey Alt+F
xclick menu/fileMenu/performClose
state VariablesManager
xclick main/commandView
xtype varmanage
xkey Return
wait
resize VariablesManager 420 300
xclick main/commandView
front main
xclick VariablesManager/variableEditorView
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
xclick VariablesManager/variableEditorView
front VariablesManager
panel VariablesManager16.pdf
xkey Ctrl+P
wait
xclick main/commandView
front main
xclick VariablesManager/variableEditorView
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
xclick SEM/canvas
front SEM
xkey Alt+F
xclick menu/fileMenu/saveDocumentAs
show filePanel
panel cancel
xclick main/commandView
front main
xclick SEM/canvas
front SEM
xkey Alt+F
xclick menu/fileMenu/saveDocument
show filePanel
panel cancel
xclick main/commandView
front main
xclick SEM/canvas
front SEM
xkey Ctrl+S
show filePanel
panel cancel
xclick main/commandView
front main
xclick SEM/canvas
front SEM
xkey Alt+F
xclick menu/fileMenu/performClose
state SEM
xclick main/commandView
xtype run ../sem/sg_box_diagram.do d1
xkey Return
wait
resize SEM 420 300
xclick main/commandView
front main
xclick SEM/canvas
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
xclick SEM/canvas
front SEM
panel SEM17.pdf
xkey Ctrl+P
wait
xclick main/commandView
front main
xclick SEM/canvas
front SEM
xkey Alt+F
xclick menu/fileMenu/saveDocumentAs
show filePanel
panel cancel
xclick main/commandView
front main
xclick SEM/canvas
front SEM
xkey Alt+F
xclick menu/fileMenu/saveDocument
show filePanel
panel cancel
xclick main/commandView
front main
xclick SEM/canvas
front SEM
xkey Ctrl+S
show filePanel
panel cancel
xclick main/commandView
front main
xclick SEM/canvas
front SEM
xkey Alt+F
xclick menu/fileMenu/performClose
state SEM
xclick main/commandView
xtype run ../sem/sg_box_diagram.do d1
xkey Return
wait
resize SEM 420 300
xclick main/commandView
front main
xclick SEM/canvas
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
xclick SEM/canvas
front SEM
panel SEM18.pdf
xkey Ctrl+P
wait
xclick main/commandView
front main
xclick SEM/canvas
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
xclick DoEdit/project/outlineView
front DoEdit
xkey Alt+F
state menu/fileMenu/saveDocumentAs
xkey Escape
xclick main/commandView
front main
xclick DoEdit/project/outlineView
front DoEdit
outside replace p1.ovpr <project version="1" name="p1" collapsed="0"><file name="a.do" path="a.do" relative="1"/></project>
answer user key Return
xkey Alt+F
xclick menu/fileMenu/saveDocument
alerts
xclick main/commandView
front main
xclick DoEdit/project/outlineView
front DoEdit
outside replace p1.ovpr <project version="1" name="p1" collapsed="0"><file name="a.do" path="a.do" relative="1"/></project>
answer user key Return
xkey Ctrl+S
alerts
xclick main/commandView
front main
xclick DoEdit/project/outlineView
front DoEdit
xkey Alt+F
xclick menu/fileMenu/performClose
state DoEdit
xclick main/commandView
xtype projmanager p1
xkey Return
wait
front DoEdit
resize DoEdit 420 300
xclick main/commandView
front main
xclick DoEdit/project/outlineView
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
xclick DoEdit/project/outlineView
front DoEdit
xkey Alt+F
state menu/fileMenu/saveDocumentAs
xkey Escape
xclick main/commandView
front main
xclick DoEdit/project/outlineView
front DoEdit
outside replace p1.ovpr <project version="1" name="p1" collapsed="0"><file name="a.do" path="a.do" relative="1"/></project>
answer user key Return
xkey Alt+F
xclick menu/fileMenu/saveDocument
alerts
xclick main/commandView
front main
xclick DoEdit/project/outlineView
front DoEdit
outside replace p1.ovpr <project version="1" name="p1" collapsed="0"><file name="a.do" path="a.do" relative="1"/></project>
answer user key Return
xkey Ctrl+S
alerts
xclick main/commandView
front main
xclick DoEdit/project/outlineView
front DoEdit
xkey Alt+F
xclick menu/fileMenu/performClose
state DoEdit
xclick main/commandView
xtype projmanager p1
xkey Return
wait
front DoEdit
resize DoEdit 420 300
xclick main/commandView
front main
xclick DoEdit/project/outlineView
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
xclick DoEdit/project/outlineView
front DoEdit
xkey Ctrl+W
state DoEdit
xclick main/commandView
xtype shell LC_ALL=C ls *.pdf | xargs -I@ sh -c "echo @; pdftotext -l 1 @ - | grep -v -E -e ^User: -e [0-9]+:[0-9]+:[0-9]+ | grep . | sed -n '/\//q;p' | head -n 2" > printed.txt
xkey Return
wait
head printed.txt 4000
