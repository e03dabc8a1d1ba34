#! wm
# The shared Edit items with the window worked in in front, through the X
# server (under twm and without a window manager), each chosen twice, the
# Edit menu opened by its mnemonic (without a window manager the window
# may cover the main window's bar): a Viewer's Select All and Copy copy
# its page, the Data Editor's Select All selects every cell.
xclick main/commandView
xtype view viewer/plain.ovhlp
xkey Return
wait
xclick Viewer/winInfoView
xkey Alt+E
xclick menu/editMenu/selectAll
xkey Alt+E
xclick menu/editMenu/copy
front
clipboard
xclick Viewer/winInfoView
xkey Alt+E
xclick menu/editMenu/selectAll
xkey Alt+E
xclick menu/editMenu/copy
front
clipboard
xkey Ctrl+W
state Viewer
xclick main/commandView
xtype set obs 3
xkey Return
wait
xtype generate x = _n
xkey Return
wait
xtype edit
xkey Return
wait
xclick DataEditor/gridView
xkey Alt+E
xclick menu/editMenu/selectAll
state DataEditor/gridView
xclick DataEditor/gridView
xkey Alt+E
xclick menu/editMenu/selectAll
state DataEditor/gridView
