# The editor's Tools menu (View's script-editor submenu): Do, Run and
# Execute to End, Preview, the editing commands, Insert File and the
# line-end conversions, Split and Go to Line. In front of the main window
# every item is off; in front of an empty script only those that need no
# text are on; Do and Run take the selection's titles while there is one,
# and each item does what the editor's own command does.
show menu/dofileEditorMenu
state menu/dofileEditorMenu/doOrRun:0
state menu/dofileEditorMenu/goToLineAction
type doedit m
key Return
wait
state menu/dofileEditorMenu/doOrRun:0
state menu/dofileEditorMenu/doOrRun:2
state menu/dofileEditorMenu/preview
state menu/dofileEditorMenu/toggleCommentAction
state menu/dofileEditorMenu/goToLineAction
state menu/dofileEditorMenu/insertDocument
type display 1
key Return
type display (2)
state menu/dofileEditorMenu/doOrRun:0
state menu/dofileEditorMenu/matchBraceAction
select DoEdit/textView 1:0 1:3
show menu/dofileEditorMenu
menu menu/dofileEditorMenu/toggleCommentAction
menu menu/dofileEditorMenu/shiftRightAction
show DoEdit/textView
menu menu/dofileEditorMenu/shiftLeftAction
menu menu/dofileEditorMenu/toggleCommentAction
show DoEdit/textView
select DoEdit/textView 2:9 2:9
menu menu/dofileEditorMenu/balanceAction
state DoEdit/textView
state menu/dofileEditorMenu/toggleSplitView
menu menu/dofileEditorMenu/goToLineAction
show DoEdit/goToLineField
click DoEdit/cancelButton
# The File menu's Save is the editor's while it is in front. Saved and
# unedited, Do and Run submit the file's own path.
state DoEdit/toolbar/Save
menu menu/fileMenu/saveDocument
state DoEdit/toolbar/Save
select DoEdit/textView 1:0 1:0
menu menu/dofileEditorMenu/doOrRun:0
wait
menu menu/dofileEditorMenu/doOrRun:1
wait
show main/winInfoView
# The File menu's New Do-file opens a new script beside it.
click DoEdit/textView
menu menu/fileMenu/newDofile
show DoEdit/tabBar
