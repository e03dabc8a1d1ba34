# A graph's name gives its tab, its window's title and its Window menu
# item; renamed, all three follow. The window command brings a graph
# forward by name and closes it by name.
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
type ._Gr_Global.current_graph = "g1"
key Return
wait
type gdi init 6 4 255 255 255, live
key Return
wait
type gdi end
key Return
wait
type window manage rename graph g1 g9
key Return
wait
show Graph
show Graph/tableView
show menu/windowMenu
state Graph:g9/view
# The unnamed graph's tab chosen from the Window menu: the title
# follows; g9 brought forward by name; with no name the current graph,
# the one selected last, stays in front, as it does for a name no graph has.
menu tabbedWindowAction:1000
show Graph
type window manage forward graph g9
key Return
wait
show Graph
menu tabbedWindowAction:1000
type window manage forward graph
key Return
wait
show Graph
type window manage forward graph nosuch
key Return
wait
show Graph
type window manage close graph g9
key Return
wait
show Graph/tableView
state Graph
