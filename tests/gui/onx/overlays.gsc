#! wm
# Written by make-overlays: the passing notice a window shows over its
# middle never takes the click that comes while it shows; the click
# reaches what lies under it.
# the Data Editor's find bar: the next search wraps round the data
xclick main/commandView
xtype set obs 3
xkey Return
wait
xclick main/commandView
xtype generate str8 s = "apple"
xkey Return
wait
xclick main/commandView
xtype edit
xkey Return
wait
front DataEditor
xclick DataEditor/gridView
xkey Ctrl+F
xtype apple
xkey Return
wait
xkey Return
wait
xkey Return
wait
show DataEditor/findView/statusField
xclick DataEditor/gridView
state DataEditor/findView/searchField
xkey Ctrl+W
state DataEditor
# the script editor's find bar: the search typed wraps round the text
xclick main/commandView
xkey Ctrl+N
front DoEdit
xclick DoEdit/textView
xtype ab ab ab
xkey Ctrl+F
xtype ab
xclick DoEdit/textView
state DoEdit/find/searchField
xtype z
show DoEdit/textView
answer user key Ctrl+D
xkey Ctrl+W
alerts
# the Viewer, resized: its size shows over its page
xclick main/commandView
xtype view viewer/plain.ovhlp
xkey Return
wait
front Viewer
xclick Viewer/winInfoView
xkey Ctrl+F
resize Viewer 520 380
xclick Viewer/winInfoView
state Viewer/winInfoView
xkey Ctrl+W
state Viewer
