# The main window's Save button is enabled as File > Save is: off without
# variables (a click ended in r(111)). A file panel belongs to the window
# it serves, a graph's Save As panel to the graph window (the panel then
# stays over it and the graph is in front once it is answered); the item
# is chosen as a click on the opened menu chooses it.
state main/toolbar/Save
state menu/fileMenu/saveDocument
type set obs 3
key Return
wait
type generate x = _n
key Return
wait
state main/toolbar/Save
type graph7 x x
key Return
wait
click Graph:Graph/view
panel g1.png 1
menu open menu/fileMenu/saveDocumentAs
owner filePanel
front
click main/commandView
panel saved1.dta
menu open menu/fileMenu/saveDocument
owner filePanel
type drop _all
key Return
wait
menu open menu/fileMenu/saveDocument
