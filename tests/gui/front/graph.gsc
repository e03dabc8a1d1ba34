# The shared menus with a graph window in front: Save As saves the graph,
# never the dataset (a PNG is a PNG, a .gph plays back with graph7 using);
# Close closes the window; Copy is on and puts the graph on the clipboard
# as a picture (and a PDF); Zoom and Back are off;
# the Print submenu lists the graph and the toolbar's Graph brings it
# forward.
type set obs 3
key Return
wait
type generate x = _n
key Return
wait
type graph7 x x
key Return
wait
state main/toolbar/Graph
click Graph:Graph/view
state menu/fileMenu/saveDocumentAs
panel g1.png 1
menu menu/fileMenu/saveDocumentAs
click Graph:Graph/view
panel g1.gph 0
menu menu/fileMenu/saveDocumentAs
click Graph:Graph/view
state menu/editMenu/copy
menu menu/editMenu/copy
clipboard formats
click Graph:Graph/view
state menu/viewMenu/zoomIn
state menu/viewMenu/goBack
state menu/fileMenu/performClose
show menu/printMenu
click main/commandView
type shell od -An -c -N 4 g1.png; ls g1.dta 2>&1 | head -1
key Return
wait
type graph7 using g1
key Return
wait
type describe, short
key Return
wait
show main/winInfoView
click Graph:Graph/view
menu menu/fileMenu/performClose
state Graph
state main/toolbar/Graph
