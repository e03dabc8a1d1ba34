# The shared menus with a Viewer in front: Copy waits for a selection, Find
# opens the Viewer's find bar, Back and Forward follow its history as its
# toolbar's do, Zoom changes its text, Close closes it; the Print submenu
# lists it.
type view viewer/plain.ovhlp
key Return
wait
click Viewer/winInfoView
state menu/editMenu/copy
state menu/viewMenu/goBack
state menu/viewMenu/goForward
state menu/viewMenu/zoomIn
prefs viewerFont
menu menu/viewMenu/zoomIn
prefs viewerFont
menu menu/editMenu/selectAll
state menu/editMenu/copy
menu menu/editMenu/copy
clipboard
click Viewer/keyedithwnd
key Shift+Home
type view viewer/links.ovhlp
key Return
wait
state menu/viewMenu/goBack
show Viewer/tabBar
menu menu/viewMenu/goBack
wait
show Viewer/tabBar
state menu/viewMenu/goForward
menu menu/viewMenu/goForward
wait
show Viewer/tabBar
menu menu/editMenu/find
state Viewer/findPanel
state menu/editMenu/findNext
show menu/printMenu
state menu/fileMenu/performClose
menu menu/fileMenu/performClose
state Viewer
