# The Window menu lists the graphs in the order they opened; an item
# brings its tab forward; Close All Graphs closes them all, after which
# the graph items are disabled. The toolbar's items follow the graph:
# Rename Graph only for a named one.
show menu/windowMenu
type set obs 10
key Return
wait
type generate x = _n
key Return
wait
type global S_ADO "graphwindow"
key Return
wait
type ._Gr_Global = .grglobal.new
key Return
wait
type graph7 x x
key Return
wait
state Graph/toolbar/Rename_Graph
state Graph/toolbar/Copy
type ._Gr_Global.current_graph = "g1"
key Return
wait
type gdi init 6 4 255 255 255, live
key Return
wait
type gdi end
key Return
wait
state Graph/toolbar/Rename_Graph
show menu/windowMenu
menu tabbedWindowAction:1000
show Graph
state Graph/view
menu selectTopGraphAction
show Graph
menu closeAllGraphsAction
state Graph
state main/selectTopGraphAction
state main/closeAllGraphsAction
show menu/windowMenu
