# The Edit menu works on the focused text view. In the editor: nothing to
# undo or select in an empty script; Select All, Cut and Undo take the
# text away and give it back, Redo takes it again and Paste brings it
# back from the clipboard. In the Command pane the same items work on its
# line; Paste over a selection replaces it.
type doedit e
key Return
wait
state menu/editMenu/undo
state menu/editMenu/selectAll
state menu/editMenu/paste
type one two
state menu/editMenu/undo
state menu/editMenu/cut
state menu/editMenu/copy
menu menu/editMenu/selectAll
state menu/editMenu/cut
menu menu/editMenu/cut
show DoEdit/textView
state menu/editMenu/redo
menu menu/editMenu/undo
show DoEdit/textView
state menu/editMenu/redo
menu menu/editMenu/redo
show DoEdit/textView
state menu/editMenu/paste
menu menu/editMenu/paste
show DoEdit/textView
click main/commandView
type display 3
menu menu/editMenu/selectAll
menu menu/editMenu/copy
key End
type  + 4
show main/commandView
menu menu/editMenu/selectAll
menu menu/editMenu/paste
show main/commandView
menu menu/editMenu/selectAll
menu menu/editMenu/cut
show main/commandView
state menu/editMenu/undo
# View's zoom items step the script's zoom: three steps at the default
# 12 points are 125 %, shown in the zoom box; Zoom Out steps back.
click DoEdit/textView
show menu/viewMenu
state menu/viewMenu/zoomIn
menu zoomIn
menu zoomIn
menu zoomIn
state DoEdit/textView
show DoEdit/zoomComboBox
menu zoomOut
menu makeTextBiggerAction
menu makeTextSmallerAction
show DoEdit/zoomComboBox
# In front of the main window the zoom items are the program's own again,
# titled as text sizes (and off while the Command pane has the keys).
click main/commandView
state menu/viewMenu/zoomIn
show menu/viewMenu
# The view's context menu: without a selection it first selects the word
# clicked; the clipboard items as the selection allows, then the line
# commands, Find and Tools, the preferences and Print.
click DoEdit/textView
select DoEdit/textView 1:5 1:5
rclick DoEdit/textView 1:5
state DoEdit/textView
key Escape
select DoEdit/textView 1:0 1:3
rclick DoEdit/textView 1:6
show menu/doeditContextMenu
state menu/doeditContextMenu/cut
state menu/doeditContextMenu/paste
state menu/doeditContextMenu/findAction:7
state menu/doeditContextMenu/doOrRun:0
menu menu/doeditContextMenu/shiftRightAction
show DoEdit/textView
rclick DoEdit/textView
menu menu/doeditContextMenu/selectAll
state DoEdit/textView
