#! wm
# Written by make-keyed: every item of every menu and pop-up that shows
# a key, the key pressed in that window (brought in front by a click) by
# the X server, twice; `keyed ran` says that the item ran and nothing
# else did. `keyed KIND` lists the items the window shows a key for;
# `keyed left` names those no row pressed.
xclick main/commandView
xtype cd project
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
# main (main/commandView)
keyed main
# menu/fileMenu/newDofile Ctrl+N
xclick main/commandView
front main
keyed arm
xkey Ctrl+N
wait
keyed ran main menu/fileMenu/newDofile
front DoEdit
xkey Ctrl+W
wait
# menu/fileMenu/openDocument Ctrl+O
xclick main/commandView
front main
panel cancel
keyed arm
xkey Ctrl+O
wait
keyed ran main menu/fileMenu/openDocument
# menu/fileMenu/saveDocument Ctrl+S
xclick main/commandView
front main
panel cancel
keyed arm
xkey Ctrl+S
wait
keyed ran main menu/fileMenu/saveDocument
# menu/fileMenu/saveDocumentAs Ctrl+Shift+S
xclick main/commandView
front main
panel cancel
keyed arm
xkey Ctrl+Shift+S
wait
keyed ran main menu/fileMenu/saveDocumentAs
# menu/fileMenu/printResults Ctrl+P
xclick main/commandView
front main
panel cancel
keyed arm
xkey Ctrl+P
wait
keyed ran main menu/fileMenu/printResults
# menu/fileMenu/newDofile Ctrl+N
xclick main/commandView
front main
keyed arm
xkey Ctrl+N
wait
keyed ran main menu/fileMenu/newDofile
front DoEdit
xkey Ctrl+W
wait
# menu/fileMenu/openDocument Ctrl+O
xclick main/commandView
front main
panel cancel
keyed arm
xkey Ctrl+O
wait
keyed ran main menu/fileMenu/openDocument
# menu/fileMenu/saveDocument Ctrl+S
xclick main/commandView
front main
panel cancel
keyed arm
xkey Ctrl+S
wait
keyed ran main menu/fileMenu/saveDocument
# menu/fileMenu/saveDocumentAs Ctrl+Shift+S
xclick main/commandView
front main
panel cancel
keyed arm
xkey Ctrl+Shift+S
wait
keyed ran main menu/fileMenu/saveDocumentAs
# menu/fileMenu/printResults Ctrl+P
xclick main/commandView
front main
panel cancel
keyed arm
xkey Ctrl+P
wait
keyed ran main menu/fileMenu/printResults
# menu/orvelMenu/quitOrvel Ctrl+Q
xclick main/commandView
front main
answer user key Escape
keyed arm
xkey Ctrl+Q
wait
keyed ran main menu/orvelMenu/quitOrvel
wait
# Viewer (Viewer/winInfoView)
xclick main/commandView
xtype view ../viewer/plain.ovhlp
xkey Return
wait
resize Viewer 420 300
keyed Viewer
# menu/fileMenu/newDofile Ctrl+N
xclick Viewer/winInfoView
front Viewer
keyed arm
xkey Ctrl+N
wait
keyed ran Viewer menu/fileMenu/newDofile
front DoEdit
xkey Ctrl+W
wait
xclick main/commandView
xtype view ../viewer/plain.ovhlp
xkey Return
wait
resize Viewer 420 300
# menu/fileMenu/openDocument Ctrl+O
xclick Viewer/winInfoView
front Viewer
panel cancel
keyed arm
xkey Ctrl+O
wait
keyed ran Viewer menu/fileMenu/openDocument
# menu/fileMenu/printDocument Ctrl+P
xclick Viewer/winInfoView
front Viewer
panel cancel
keyed arm
xkey Ctrl+P
wait
keyed ran Viewer menu/fileMenu/printDocument
# menu/viewMenu/zoomIn Ctrl++
xclick Viewer/winInfoView
front Viewer
keyed arm
xkey Ctrl+plus
wait
keyed ran Viewer menu/viewMenu/zoomIn
# menu/fileMenu/performClose Ctrl+W
xclick Viewer/winInfoView
front Viewer
keyed arm
xkey Ctrl+W
wait
keyed ran Viewer menu/fileMenu/performClose
state Viewer
xclick main/commandView
xtype view ../viewer/plain.ovhlp
xkey Return
wait
resize Viewer 420 300
# menu/fileMenu/newDofile Ctrl+N
xclick Viewer/winInfoView
front Viewer
keyed arm
xkey Ctrl+N
wait
keyed ran Viewer menu/fileMenu/newDofile
front DoEdit
xkey Ctrl+W
wait
xclick main/commandView
xtype view ../viewer/plain.ovhlp
xkey Return
wait
resize Viewer 420 300
# menu/fileMenu/openDocument Ctrl+O
xclick Viewer/winInfoView
front Viewer
panel cancel
keyed arm
xkey Ctrl+O
wait
keyed ran Viewer menu/fileMenu/openDocument
# menu/fileMenu/printDocument Ctrl+P
xclick Viewer/winInfoView
front Viewer
panel cancel
keyed arm
xkey Ctrl+P
wait
keyed ran Viewer menu/fileMenu/printDocument
# menu/viewMenu/zoomIn Ctrl++
xclick Viewer/winInfoView
front Viewer
keyed arm
xkey Ctrl+plus
wait
keyed ran Viewer menu/viewMenu/zoomIn
# menu/fileMenu/performClose Ctrl+W
xclick Viewer/winInfoView
front Viewer
keyed arm
xkey Ctrl+W
wait
keyed ran Viewer menu/fileMenu/performClose
state Viewer
xclick main/commandView
xtype view ../viewer/plain.ovhlp
xkey Return
wait
resize Viewer 420 300
# menu/orvelMenu/quitOrvel Ctrl+Q
xclick Viewer/winInfoView
front Viewer
answer user key Escape
keyed arm
xkey Ctrl+Q
wait
keyed ran Viewer menu/orvelMenu/quitOrvel
wait
# menu/fileMenu/performClose Ctrl+W
xclick Viewer/winInfoView
front Viewer
keyed arm
xkey Ctrl+W
wait
keyed ran Viewer menu/fileMenu/performClose
state Viewer
# DoEdit (DoEdit/textView)
xclick main/commandView
xkey Ctrl+N
front DoEdit
clip set four
xclick DoEdit/textView
xtype one
xkey Return
xtype two
xkey Return
xtype three
xkey Return
xtype four
xkey Up
xkey Up
resize DoEdit 420 300
keyed DoEdit
# menu/fileMenu/newDofile Ctrl+N
xclick DoEdit/textView
front DoEdit
keyed arm
xkey Ctrl+N
wait
keyed ran DoEdit menu/fileMenu/newDofile
front DoEdit
xkey Ctrl+W
wait
# menu/fileMenu/openDocument Ctrl+O
xclick DoEdit/textView
front DoEdit
panel cancel
keyed arm
xkey Ctrl+O
wait
keyed ran DoEdit menu/fileMenu/openDocument
# menu/fileMenu/saveDocument Ctrl+S
xclick DoEdit/textView
front DoEdit
panel cancel
keyed arm
xkey Ctrl+S
wait
keyed ran DoEdit menu/fileMenu/saveDocument
# menu/fileMenu/saveDocumentAs Ctrl+Shift+S
xclick DoEdit/textView
front DoEdit
panel cancel
keyed arm
xkey Ctrl+Shift+S
wait
keyed ran DoEdit menu/fileMenu/saveDocumentAs
# menu/fileMenu/printDocument Ctrl+P
xclick DoEdit/textView
front DoEdit
panel cancel
keyed arm
xkey Ctrl+P
wait
keyed ran DoEdit menu/fileMenu/printDocument
# menu/viewMenu/toggleBookmark Ctrl+F2
xclick DoEdit/textView
front DoEdit
keyed arm
xkey Ctrl+F2
wait
keyed ran DoEdit menu/viewMenu/toggleBookmark
# menu/viewMenu/nextBookmark F2
xclick DoEdit/textView
front DoEdit
keyed arm
xkey F2
wait
keyed ran DoEdit menu/viewMenu/nextBookmark
# menu/viewMenu/previousBookmark Shift+F2
xclick DoEdit/textView
front DoEdit
keyed arm
xkey Shift+F2
wait
keyed ran DoEdit menu/viewMenu/previousBookmark
# menu/viewMenu/zoomIn Ctrl++
xclick DoEdit/textView
front DoEdit
keyed arm
xkey Ctrl+plus
wait
keyed ran DoEdit menu/viewMenu/zoomIn
# context/textView1/copy Ctrl+C
xclick DoEdit/textView1
front DoEdit
xkey Home Shift+End
keyed arm
xkey Ctrl+C
wait
keyed ran DoEdit context/textView1/copy
# context/textView1/paste Ctrl+V
xclick DoEdit/textView1
front DoEdit
keyed arm
xkey Ctrl+V
wait
keyed ran DoEdit context/textView1/paste
# context/textView1/selectAll Ctrl+A
xclick DoEdit/textView1
front DoEdit
keyed arm
xkey Ctrl+A
wait
keyed ran DoEdit context/textView1/selectAll
# context/textView1/selectLineAction Ctrl+L
xclick DoEdit/textView1
front DoEdit
keyed arm
xkey Ctrl+L
wait
keyed ran DoEdit context/textView1/selectLineAction
# context/textView1/deleteLineAction Ctrl+Y
xclick DoEdit/textView1
front DoEdit
keyed arm
xkey Ctrl+Y
wait
keyed ran DoEdit context/textView1/deleteLineAction
# context/textView1/shiftLeftAction Ctrl+[
xclick DoEdit/textView1
front DoEdit
keyed arm
xkey Ctrl+bracketleft
wait
keyed ran DoEdit context/textView1/shiftLeftAction
# context/textView1/shiftRightAction Ctrl+]
xclick DoEdit/textView1
front DoEdit
keyed arm
xkey Ctrl+bracketright
wait
keyed ran DoEdit context/textView1/shiftRightAction
# context/textView1/toggleBookmark Ctrl+F2
xclick DoEdit/textView1
front DoEdit
keyed arm
xkey Ctrl+F2
wait
keyed ran DoEdit context/textView1/toggleBookmark
# context/textView1/nextBookmark F2
xclick DoEdit/textView1
front DoEdit
keyed arm
xkey F2
wait
keyed ran DoEdit context/textView1/nextBookmark
# context/textView1/previousBookmark Shift+F2
xclick DoEdit/textView1
front DoEdit
keyed arm
xkey Shift+F2
wait
keyed ran DoEdit context/textView1/previousBookmark
# context/textView1/printDocument Ctrl+P
xclick DoEdit/textView1
front DoEdit
panel cancel
keyed arm
xkey Ctrl+P
wait
keyed ran DoEdit context/textView1/printDocument
# menu/fileMenu/performClose Ctrl+W
xclick DoEdit/textView
front DoEdit
answer user key Ctrl+D
keyed arm
xkey Ctrl+W
wait
keyed ran DoEdit menu/fileMenu/performClose
state DoEdit
xclick main/commandView
xkey Ctrl+N
front DoEdit
clip set four
xclick DoEdit/textView
xtype one
xkey Return
xtype two
xkey Return
xtype three
xkey Return
xtype four
xkey Up
xkey Up
resize DoEdit 420 300
# menu/fileMenu/newDofile Ctrl+N
xclick DoEdit/textView
front DoEdit
keyed arm
xkey Ctrl+N
wait
keyed ran DoEdit menu/fileMenu/newDofile
front DoEdit
xkey Ctrl+W
wait
# menu/fileMenu/openDocument Ctrl+O
xclick DoEdit/textView
front DoEdit
panel cancel
keyed arm
xkey Ctrl+O
wait
keyed ran DoEdit menu/fileMenu/openDocument
# menu/fileMenu/saveDocument Ctrl+S
xclick DoEdit/textView
front DoEdit
panel cancel
keyed arm
xkey Ctrl+S
wait
keyed ran DoEdit menu/fileMenu/saveDocument
# menu/fileMenu/saveDocumentAs Ctrl+Shift+S
xclick DoEdit/textView
front DoEdit
panel cancel
keyed arm
xkey Ctrl+Shift+S
wait
keyed ran DoEdit menu/fileMenu/saveDocumentAs
# menu/fileMenu/printDocument Ctrl+P
xclick DoEdit/textView
front DoEdit
panel cancel
keyed arm
xkey Ctrl+P
wait
keyed ran DoEdit menu/fileMenu/printDocument
# menu/viewMenu/toggleBookmark Ctrl+F2
xclick DoEdit/textView
front DoEdit
keyed arm
xkey Ctrl+F2
wait
keyed ran DoEdit menu/viewMenu/toggleBookmark
# menu/viewMenu/nextBookmark F2
xclick DoEdit/textView
front DoEdit
keyed arm
xkey F2
wait
keyed ran DoEdit menu/viewMenu/nextBookmark
# menu/viewMenu/previousBookmark Shift+F2
xclick DoEdit/textView
front DoEdit
keyed arm
xkey Shift+F2
wait
keyed ran DoEdit menu/viewMenu/previousBookmark
# menu/viewMenu/zoomIn Ctrl++
xclick DoEdit/textView
front DoEdit
keyed arm
xkey Ctrl+plus
wait
keyed ran DoEdit menu/viewMenu/zoomIn
# context/textView1/copy Ctrl+C
xclick DoEdit/textView1
front DoEdit
xkey Home Shift+End
keyed arm
xkey Ctrl+C
wait
keyed ran DoEdit context/textView1/copy
# context/textView1/paste Ctrl+V
xclick DoEdit/textView1
front DoEdit
keyed arm
xkey Ctrl+V
wait
keyed ran DoEdit context/textView1/paste
# context/textView1/selectAll Ctrl+A
xclick DoEdit/textView1
front DoEdit
keyed arm
xkey Ctrl+A
wait
keyed ran DoEdit context/textView1/selectAll
# context/textView1/selectLineAction Ctrl+L
xclick DoEdit/textView1
front DoEdit
keyed arm
xkey Ctrl+L
wait
keyed ran DoEdit context/textView1/selectLineAction
# context/textView1/deleteLineAction Ctrl+Y
xclick DoEdit/textView1
front DoEdit
keyed arm
xkey Ctrl+Y
wait
keyed ran DoEdit context/textView1/deleteLineAction
# context/textView1/shiftLeftAction Ctrl+[
xclick DoEdit/textView1
front DoEdit
keyed arm
xkey Ctrl+bracketleft
wait
keyed ran DoEdit context/textView1/shiftLeftAction
# context/textView1/shiftRightAction Ctrl+]
xclick DoEdit/textView1
front DoEdit
keyed arm
xkey Ctrl+bracketright
wait
keyed ran DoEdit context/textView1/shiftRightAction
# context/textView1/toggleBookmark Ctrl+F2
xclick DoEdit/textView1
front DoEdit
keyed arm
xkey Ctrl+F2
wait
keyed ran DoEdit context/textView1/toggleBookmark
# context/textView1/nextBookmark F2
xclick DoEdit/textView1
front DoEdit
keyed arm
xkey F2
wait
keyed ran DoEdit context/textView1/nextBookmark
# context/textView1/previousBookmark Shift+F2
xclick DoEdit/textView1
front DoEdit
keyed arm
xkey Shift+F2
wait
keyed ran DoEdit context/textView1/previousBookmark
# context/textView1/printDocument Ctrl+P
xclick DoEdit/textView1
front DoEdit
panel cancel
keyed arm
xkey Ctrl+P
wait
keyed ran DoEdit context/textView1/printDocument
# menu/fileMenu/performClose Ctrl+W
xclick DoEdit/textView
front DoEdit
answer user key Ctrl+D
keyed arm
xkey Ctrl+W
wait
keyed ran DoEdit menu/fileMenu/performClose
state DoEdit
xclick main/commandView
xkey Ctrl+N
front DoEdit
clip set four
xclick DoEdit/textView
xtype one
xkey Return
xtype two
xkey Return
xtype three
xkey Return
xtype four
xkey Up
xkey Up
resize DoEdit 420 300
# menu/orvelMenu/quitOrvel Ctrl+Q
xclick DoEdit/textView
front DoEdit
answer user key Escape
keyed arm
xkey Ctrl+Q
wait
keyed ran DoEdit menu/orvelMenu/quitOrvel
wait
# menu/fileMenu/performClose Ctrl+W
xclick DoEdit/textView
front DoEdit
answer user key Ctrl+D
keyed arm
xkey Ctrl+W
wait
keyed ran DoEdit menu/fileMenu/performClose
state DoEdit
# DataEditor (DataEditor/gridView)
xclick main/commandView
xtype edit
xkey Return
wait
resize DataEditor 420 300
keyed DataEditor
# menu/fileMenu/newDofile Ctrl+N
xclick DataEditor/gridView
front DataEditor
keyed arm
xkey Ctrl+N
wait
keyed ran DataEditor menu/fileMenu/newDofile
front DoEdit
xkey Ctrl+W
wait
xclick main/commandView
xtype edit
xkey Return
wait
resize DataEditor 420 300
# menu/fileMenu/openDocument Ctrl+O
xclick DataEditor/gridView
front DataEditor
panel cancel
keyed arm
xkey Ctrl+O
wait
keyed ran DataEditor menu/fileMenu/openDocument
# menu/fileMenu/saveDocument Ctrl+S
xclick DataEditor/gridView
front DataEditor
panel cancel
keyed arm
xkey Ctrl+S
wait
keyed ran DataEditor menu/fileMenu/saveDocument
# menu/fileMenu/saveDocumentAs Ctrl+Shift+S
xclick DataEditor/gridView
front DataEditor
panel cancel
keyed arm
xkey Ctrl+Shift+S
wait
keyed ran DataEditor menu/fileMenu/saveDocumentAs
# menu/fileMenu/printDataEditor Ctrl+P
xclick DataEditor/gridView
front DataEditor
panel cancel
keyed arm
xkey Ctrl+P
wait
keyed ran DataEditor menu/fileMenu/printDataEditor
# menu/viewMenu/zoomIn Ctrl++
xclick DataEditor/gridView
front DataEditor
keyed arm
xkey Ctrl+plus
wait
keyed ran DataEditor menu/viewMenu/zoomIn
# menu/fileMenu/performClose Ctrl+W
xclick DataEditor/gridView
front DataEditor
keyed arm
xkey Ctrl+W
wait
keyed ran DataEditor menu/fileMenu/performClose
state DataEditor
xclick main/commandView
xtype edit
xkey Return
wait
resize DataEditor 420 300
# menu/fileMenu/newDofile Ctrl+N
xclick DataEditor/gridView
front DataEditor
keyed arm
xkey Ctrl+N
wait
keyed ran DataEditor menu/fileMenu/newDofile
front DoEdit
xkey Ctrl+W
wait
xclick main/commandView
xtype edit
xkey Return
wait
resize DataEditor 420 300
# menu/fileMenu/openDocument Ctrl+O
xclick DataEditor/gridView
front DataEditor
panel cancel
keyed arm
xkey Ctrl+O
wait
keyed ran DataEditor menu/fileMenu/openDocument
# menu/fileMenu/saveDocument Ctrl+S
xclick DataEditor/gridView
front DataEditor
panel cancel
keyed arm
xkey Ctrl+S
wait
keyed ran DataEditor menu/fileMenu/saveDocument
# menu/fileMenu/saveDocumentAs Ctrl+Shift+S
xclick DataEditor/gridView
front DataEditor
panel cancel
keyed arm
xkey Ctrl+Shift+S
wait
keyed ran DataEditor menu/fileMenu/saveDocumentAs
# menu/fileMenu/printDataEditor Ctrl+P
xclick DataEditor/gridView
front DataEditor
panel cancel
keyed arm
xkey Ctrl+P
wait
keyed ran DataEditor menu/fileMenu/printDataEditor
# menu/viewMenu/zoomIn Ctrl++
xclick DataEditor/gridView
front DataEditor
keyed arm
xkey Ctrl+plus
wait
keyed ran DataEditor menu/viewMenu/zoomIn
# menu/fileMenu/performClose Ctrl+W
xclick DataEditor/gridView
front DataEditor
keyed arm
xkey Ctrl+W
wait
keyed ran DataEditor menu/fileMenu/performClose
state DataEditor
xclick main/commandView
xtype edit
xkey Return
wait
resize DataEditor 420 300
# menu/orvelMenu/quitOrvel Ctrl+Q
xclick DataEditor/gridView
front DataEditor
answer user key Escape
keyed arm
xkey Ctrl+Q
wait
keyed ran DataEditor menu/orvelMenu/quitOrvel
wait
# menu/fileMenu/performClose Ctrl+W
xclick DataEditor/gridView
front DataEditor
keyed arm
xkey Ctrl+W
wait
keyed ran DataEditor menu/fileMenu/performClose
state DataEditor
# Graph (Graph/view)
xclick main/commandView
xtype gr7 x x
xkey Return
wait
resize Graph 420 300
keyed Graph
# menu/fileMenu/newDofile Ctrl+N
xclick Graph/view
front Graph
keyed arm
xkey Ctrl+N
wait
keyed ran Graph menu/fileMenu/newDofile
front DoEdit
xkey Ctrl+W
wait
xclick main/commandView
xtype gr7 x x
xkey Return
wait
resize Graph 420 300
# menu/fileMenu/openDocument Ctrl+O
xclick Graph/view
front Graph
panel cancel
keyed arm
xkey Ctrl+O
wait
keyed ran Graph menu/fileMenu/openDocument
# menu/fileMenu/saveDocument Ctrl+S
xclick Graph/view
front Graph
panel cancel
keyed arm
xkey Ctrl+S
wait
keyed ran Graph menu/fileMenu/saveDocument
# menu/fileMenu/saveDocumentAs Ctrl+Shift+S
xclick Graph/view
front Graph
panel cancel
keyed arm
xkey Ctrl+Shift+S
wait
keyed ran Graph menu/fileMenu/saveDocumentAs
# menu/fileMenu/printDocument Ctrl+P
xclick Graph/view
front Graph
panel cancel
keyed arm
xkey Ctrl+P
wait
keyed ran Graph menu/fileMenu/printDocument
# menu/fileMenu/performClose Ctrl+W
xclick Graph/view
front Graph
keyed arm
xkey Ctrl+W
wait
keyed ran Graph menu/fileMenu/performClose
state Graph
xclick main/commandView
xtype gr7 x x
xkey Return
wait
resize Graph 420 300
# menu/fileMenu/newDofile Ctrl+N
xclick Graph/view
front Graph
keyed arm
xkey Ctrl+N
wait
keyed ran Graph menu/fileMenu/newDofile
front DoEdit
xkey Ctrl+W
wait
xclick main/commandView
xtype gr7 x x
xkey Return
wait
resize Graph 420 300
# menu/fileMenu/openDocument Ctrl+O
xclick Graph/view
front Graph
panel cancel
keyed arm
xkey Ctrl+O
wait
keyed ran Graph menu/fileMenu/openDocument
# menu/fileMenu/saveDocument Ctrl+S
xclick Graph/view
front Graph
panel cancel
keyed arm
xkey Ctrl+S
wait
keyed ran Graph menu/fileMenu/saveDocument
# menu/fileMenu/saveDocumentAs Ctrl+Shift+S
xclick Graph/view
front Graph
panel cancel
keyed arm
xkey Ctrl+Shift+S
wait
keyed ran Graph menu/fileMenu/saveDocumentAs
# menu/fileMenu/printDocument Ctrl+P
xclick Graph/view
front Graph
panel cancel
keyed arm
xkey Ctrl+P
wait
keyed ran Graph menu/fileMenu/printDocument
# menu/fileMenu/performClose Ctrl+W
xclick Graph/view
front Graph
keyed arm
xkey Ctrl+W
wait
keyed ran Graph menu/fileMenu/performClose
state Graph
xclick main/commandView
xtype gr7 x x
xkey Return
wait
resize Graph 420 300
# menu/orvelMenu/quitOrvel Ctrl+Q
xclick Graph/view
front Graph
answer user key Escape
keyed arm
xkey Ctrl+Q
wait
keyed ran Graph menu/orvelMenu/quitOrvel
wait
# menu/fileMenu/performClose Ctrl+W
xclick Graph/view
front Graph
keyed arm
xkey Ctrl+W
wait
keyed ran Graph menu/fileMenu/performClose
state Graph
# VariablesManager (VariablesManager/variableEditorView)
xclick main/commandView
xtype varmanage
xkey Return
wait
resize VariablesManager 420 300
keyed VariablesManager
# menu/fileMenu/newDofile Ctrl+N
xclick VariablesManager/variableEditorView
front VariablesManager
keyed arm
xkey Ctrl+N
wait
keyed ran VariablesManager menu/fileMenu/newDofile
front DoEdit
xkey Ctrl+W
wait
xclick main/commandView
xtype varmanage
xkey Return
wait
resize VariablesManager 420 300
# menu/fileMenu/openDocument Ctrl+O
xclick VariablesManager/variableEditorView
front VariablesManager
panel cancel
keyed arm
xkey Ctrl+O
wait
keyed ran VariablesManager menu/fileMenu/openDocument
# menu/fileMenu/saveDocument Ctrl+S
xclick VariablesManager/variableEditorView
front VariablesManager
panel cancel
keyed arm
xkey Ctrl+S
wait
keyed ran VariablesManager menu/fileMenu/saveDocument
# menu/fileMenu/saveDocumentAs Ctrl+Shift+S
xclick VariablesManager/variableEditorView
front VariablesManager
panel cancel
keyed arm
xkey Ctrl+Shift+S
wait
keyed ran VariablesManager menu/fileMenu/saveDocumentAs
# menu/fileMenu/printVariablesManager Ctrl+P
xclick VariablesManager/variableEditorView
front VariablesManager
panel cancel
keyed arm
xkey Ctrl+P
wait
keyed ran VariablesManager menu/fileMenu/printVariablesManager
# menu/fileMenu/performClose Ctrl+W
xclick VariablesManager/variableEditorView
front VariablesManager
keyed arm
xkey Ctrl+W
wait
keyed ran VariablesManager menu/fileMenu/performClose
state VariablesManager
xclick main/commandView
xtype varmanage
xkey Return
wait
resize VariablesManager 420 300
# menu/fileMenu/newDofile Ctrl+N
xclick VariablesManager/variableEditorView
front VariablesManager
keyed arm
xkey Ctrl+N
wait
keyed ran VariablesManager menu/fileMenu/newDofile
front DoEdit
xkey Ctrl+W
wait
xclick main/commandView
xtype varmanage
xkey Return
wait
resize VariablesManager 420 300
# menu/fileMenu/openDocument Ctrl+O
xclick VariablesManager/variableEditorView
front VariablesManager
panel cancel
keyed arm
xkey Ctrl+O
wait
keyed ran VariablesManager menu/fileMenu/openDocument
# menu/fileMenu/saveDocument Ctrl+S
xclick VariablesManager/variableEditorView
front VariablesManager
panel cancel
keyed arm
xkey Ctrl+S
wait
keyed ran VariablesManager menu/fileMenu/saveDocument
# menu/fileMenu/saveDocumentAs Ctrl+Shift+S
xclick VariablesManager/variableEditorView
front VariablesManager
panel cancel
keyed arm
xkey Ctrl+Shift+S
wait
keyed ran VariablesManager menu/fileMenu/saveDocumentAs
# menu/fileMenu/printVariablesManager Ctrl+P
xclick VariablesManager/variableEditorView
front VariablesManager
panel cancel
keyed arm
xkey Ctrl+P
wait
keyed ran VariablesManager menu/fileMenu/printVariablesManager
# menu/fileMenu/performClose Ctrl+W
xclick VariablesManager/variableEditorView
front VariablesManager
keyed arm
xkey Ctrl+W
wait
keyed ran VariablesManager menu/fileMenu/performClose
state VariablesManager
xclick main/commandView
xtype varmanage
xkey Return
wait
resize VariablesManager 420 300
# menu/orvelMenu/quitOrvel Ctrl+Q
xclick VariablesManager/variableEditorView
front VariablesManager
answer user key Escape
keyed arm
xkey Ctrl+Q
wait
keyed ran VariablesManager menu/orvelMenu/quitOrvel
wait
# menu/fileMenu/performClose Ctrl+W
xclick VariablesManager/variableEditorView
front VariablesManager
keyed arm
xkey Ctrl+W
wait
keyed ran VariablesManager menu/fileMenu/performClose
state VariablesManager
# SEM (SEM/canvas)
xclick main/commandView
xtype cd ../sem
xkey Return
wait
xclick main/commandView
xtype run sg_model.do
xkey Return
wait
xclick main/commandView
xtype run sg_box_diagram.do d1
xkey Return
wait
resize SEM 420 300
keyed SEM
# menu/fileMenu/newDofile Ctrl+N
xclick SEM/canvas
front SEM
keyed arm
xkey Ctrl+N
wait
keyed ran SEM menu/fileMenu/newDofile
# menu/fileMenu/openDocument Ctrl+O
xclick SEM/canvas
front SEM
panel cancel
keyed arm
xkey Ctrl+O
wait
keyed ran SEM menu/fileMenu/openDocument
# menu/fileMenu/saveDocument Ctrl+S
xclick SEM/canvas
front SEM
answer user key Return
panel cancel
keyed arm
xkey Ctrl+S
wait
keyed ran SEM menu/fileMenu/saveDocument
# menu/fileMenu/saveDocumentAs Ctrl+Shift+S
xclick SEM/canvas
front SEM
answer user key Return
panel cancel
keyed arm
xkey Ctrl+Shift+S
wait
keyed ran SEM menu/fileMenu/saveDocumentAs
# menu/fileMenu/printDocument Ctrl+P
xclick SEM/canvas
front SEM
panel cancel
keyed arm
xkey Ctrl+P
wait
keyed ran SEM menu/fileMenu/printDocument
# menu/viewMenu/zoomIn Ctrl++
xclick SEM/canvas
front SEM
keyed arm
xkey Ctrl+plus
wait
keyed ran SEM menu/viewMenu/zoomIn
# menu/fileMenu/performClose Ctrl+W
xclick SEM/canvas
front SEM
keyed arm
xkey Ctrl+W
wait
keyed ran SEM menu/fileMenu/performClose
state SEM
xclick main/commandView
xtype cd ../sem
xkey Return
wait
xclick main/commandView
xtype run sg_model.do
xkey Return
wait
xclick main/commandView
xtype run sg_box_diagram.do d1
xkey Return
wait
resize SEM 420 300
# menu/fileMenu/newDofile Ctrl+N
xclick SEM/canvas
front SEM
keyed arm
xkey Ctrl+N
wait
keyed ran SEM menu/fileMenu/newDofile
# menu/fileMenu/openDocument Ctrl+O
xclick SEM/canvas
front SEM
panel cancel
keyed arm
xkey Ctrl+O
wait
keyed ran SEM menu/fileMenu/openDocument
# menu/fileMenu/saveDocument Ctrl+S
xclick SEM/canvas
front SEM
answer user key Return
panel cancel
keyed arm
xkey Ctrl+S
wait
keyed ran SEM menu/fileMenu/saveDocument
# menu/fileMenu/saveDocumentAs Ctrl+Shift+S
xclick SEM/canvas
front SEM
answer user key Return
panel cancel
keyed arm
xkey Ctrl+Shift+S
wait
keyed ran SEM menu/fileMenu/saveDocumentAs
# menu/fileMenu/printDocument Ctrl+P
xclick SEM/canvas
front SEM
panel cancel
keyed arm
xkey Ctrl+P
wait
keyed ran SEM menu/fileMenu/printDocument
# menu/viewMenu/zoomIn Ctrl++
xclick SEM/canvas
front SEM
keyed arm
xkey Ctrl+plus
wait
keyed ran SEM menu/viewMenu/zoomIn
# menu/fileMenu/performClose Ctrl+W
xclick SEM/canvas
front SEM
keyed arm
xkey Ctrl+W
wait
keyed ran SEM menu/fileMenu/performClose
state SEM
xclick main/commandView
xtype cd ../sem
xkey Return
wait
xclick main/commandView
xtype run sg_model.do
xkey Return
wait
xclick main/commandView
xtype run sg_box_diagram.do d1
xkey Return
wait
resize SEM 420 300
# menu/orvelMenu/quitOrvel Ctrl+Q
xclick SEM/canvas
front SEM
answer user key Escape
keyed arm
xkey Ctrl+Q
wait
keyed ran SEM menu/orvelMenu/quitOrvel
wait
# DoEdit (DoEdit/project/outlineView)
xclick main/commandView
xtype cd ../project
xkey Return
wait
xclick main/commandView
xtype run mkproj
xkey Return
wait
xclick main/commandView
xtype set obs 1
xkey Return
wait
xclick main/commandView
xtype projmanager p1
xkey Return
wait
front DoEdit
resize DoEdit 420 300
keyed DoEdit
# menu/fileMenu/newDofile Ctrl+N
xclick DoEdit/project/outlineView
front DoEdit
keyed arm
xkey Ctrl+N
wait
keyed ran DoEdit menu/fileMenu/newDofile
front DoEdit
xkey Ctrl+W
wait
xclick main/commandView
xtype cd ../project
xkey Return
wait
xclick main/commandView
xtype run mkproj
xkey Return
wait
xclick main/commandView
xtype set obs 1
xkey Return
wait
xclick main/commandView
xtype projmanager p1
xkey Return
wait
front DoEdit
resize DoEdit 420 300
# menu/fileMenu/openDocument Ctrl+O
xclick DoEdit/project/outlineView
front DoEdit
panel cancel
keyed arm
xkey Ctrl+O
wait
keyed ran DoEdit menu/fileMenu/openDocument
# menu/fileMenu/saveDocument Ctrl+S
xclick DoEdit/project/outlineView
front DoEdit
keyed arm
xkey Ctrl+S
wait
keyed ran DoEdit menu/fileMenu/saveDocument
# menu/fileMenu/printResults Ctrl+P
xclick DoEdit/project/outlineView
front DoEdit
panel cancel
keyed arm
xkey Ctrl+P
wait
keyed ran DoEdit menu/fileMenu/printResults
# menu/fileMenu/performClose Ctrl+W
xclick DoEdit/project/outlineView
front DoEdit
keyed arm
xkey Ctrl+W
wait
keyed ran DoEdit menu/fileMenu/performClose
state DoEdit
xclick main/commandView
xtype cd ../project
xkey Return
wait
xclick main/commandView
xtype run mkproj
xkey Return
wait
xclick main/commandView
xtype set obs 1
xkey Return
wait
xclick main/commandView
xtype projmanager p1
xkey Return
wait
front DoEdit
resize DoEdit 420 300
# menu/fileMenu/newDofile Ctrl+N
xclick DoEdit/project/outlineView
front DoEdit
keyed arm
xkey Ctrl+N
wait
keyed ran DoEdit menu/fileMenu/newDofile
front DoEdit
xkey Ctrl+W
wait
xclick main/commandView
xtype cd ../project
xkey Return
wait
xclick main/commandView
xtype run mkproj
xkey Return
wait
xclick main/commandView
xtype set obs 1
xkey Return
wait
xclick main/commandView
xtype projmanager p1
xkey Return
wait
front DoEdit
resize DoEdit 420 300
# menu/fileMenu/openDocument Ctrl+O
xclick DoEdit/project/outlineView
front DoEdit
panel cancel
keyed arm
xkey Ctrl+O
wait
keyed ran DoEdit menu/fileMenu/openDocument
# menu/fileMenu/saveDocument Ctrl+S
xclick DoEdit/project/outlineView
front DoEdit
keyed arm
xkey Ctrl+S
wait
keyed ran DoEdit menu/fileMenu/saveDocument
# menu/fileMenu/printResults Ctrl+P
xclick DoEdit/project/outlineView
front DoEdit
panel cancel
keyed arm
xkey Ctrl+P
wait
keyed ran DoEdit menu/fileMenu/printResults
# menu/fileMenu/performClose Ctrl+W
xclick DoEdit/project/outlineView
front DoEdit
keyed arm
xkey Ctrl+W
wait
keyed ran DoEdit menu/fileMenu/performClose
state DoEdit
xclick main/commandView
xtype cd ../project
xkey Return
wait
xclick main/commandView
xtype run mkproj
xkey Return
wait
xclick main/commandView
xtype set obs 1
xkey Return
wait
xclick main/commandView
xtype projmanager p1
xkey Return
wait
front DoEdit
resize DoEdit 420 300
# menu/orvelMenu/quitOrvel Ctrl+Q
xclick DoEdit/project/outlineView
front DoEdit
answer user key Escape
keyed arm
xkey Ctrl+Q
wait
keyed ran DoEdit menu/orvelMenu/quitOrvel
wait
# menu/fileMenu/performClose Ctrl+W
xclick DoEdit/project/outlineView
front DoEdit
keyed arm
xkey Ctrl+W
wait
keyed ran DoEdit menu/fileMenu/performClose
state DoEdit
keyed left
