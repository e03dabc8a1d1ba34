# The graph list: a row dropped on another lands after it, a drop on the
# row just before it changes nothing; the context menu moves a graph to a
# window of its own (only closing is offered for a lone graph); a letter
# typed in the list goes to the Command pane; a window's last graph dragged
# into another window's list closes its window.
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
type ._Gr_Global.current_graph = "g2"
key Return
wait
type gdi init 6 4 255 255 255, live
key Return
wait
type gdi end
key Return
wait
show Graph/tableView
# Row 0 dropped on row 2: after it, at index 2, and selected.
drag Graph/tableView 0 2 -1
show Graph/tableView
state Graph/view
grab Graph graph-list
# Row 1 dropped on row 0, the row just before it: refused, the order kept.
drag Graph/tableView 1 0 -1
show Graph/tableView
# Typing in the list goes to the Command pane.
click Graph/tableView 0
type d
show main/commandView
key Escape
# The menu of a row: move and close; moving takes the graph to a window
# of its own, the list of the window it left staying with two graphs.
rclick Graph/tableView 2
show menu/graphListContextMenu
menu moveGraphToNewWindow
state Graph:Graph
show Graph:g1/tableView
state Graph:g1
# A window of one graph offers only closing.
rclick Graph:Graph/tableView 0
show menu/graphListContextMenu
key Escape
# The lone graph dragged onto g1's row in the other window: after it, in
# g1's window, which now is the one showing it.
drag Graph:Graph/tableView 0 Graph:g1/tableView 0 -1
show Graph:g1/tableView
state Graph:g1
state Graph:Graph
