# The Graph menu is in the menu bar from the first graph window on, before
# any editor runs: Start Graph Editor follows the graph window in front
# (off, saying why, for a graph drawn by graph7, which no editor edits),
# Rename Graph a graph with a name, and the editor's own items wait for
# its editor.
prefs gphOpenTabbed 0
type set obs 3
key Return
wait
type generate x = _n
key Return
wait
type graph7 x x
key Return
wait
state menu/Graph
grab menu/Graph graph-menu
type global S_ADO "grapheditor"
key Return
wait
type ._Gr_Global = .grglobal.new
key Return
wait
type .g1 = .edgraph.new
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
click Graph:g1/view
state menu/Graph
# Another kind of window in front: nothing acts on a graph.
click main/commandView
state menu/Graph
# From the menu, the editor starts on the graph in front; while it runs
# the window takes the editor's size, but the frame kept for graph
# windows is the one it goes back to: a graph in a window of its own
# opens at the graph windows' size.
click Graph:g1/view
type _gedi debug 3
key Return
wait
click Graph:g1/view
menu menu/Graph/toggleGraphEditor
wait
state Graph:g1
state menu/Graph
click main/commandView
type .g2 = .edgraph.new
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
state Graph:g2
click Graph:g1/view
menu menu/Graph/toggleGraphEditor
wait
state Graph:g1
state menu/Graph
# With the interface locked, keys typed into the Command pane are refused
# with a beep each and type nothing; so are Ctrl+L (which would clear the
# Results) and Page Up (which would recall a command), while a move does
# not beep.
type _gedi debug 0
key Return
wait
click Graph:g1/view
menu menu/Graph/toggleGraphEditor
wait
beeps
click main/commandView
type ab
key Return
beeps
key Ctrl+L
key PageUp
key Left
beeps
show main/commandView
click Graph:g1/view
menu menu/Graph/toggleGraphEditor
wait
state menu/Graph
