# Graph windows: the first 680 x 500 in the middle of the screen, titled by
# the graph label, its one tab "Graph" and no list; a named graph in a new
# window steps down and right from it and is titled by its name.
type set obs 10
key Return
wait
type generate x = _n
key Return
wait
type graph7 x x
key Return
wait
show Graph
state Graph
state Graph/view
show Graph/tableView
grab Graph graph-window
prefs gphOpenTabbed 0
type global S_ADO "graphwindow"
key Return
wait
type ._Gr_Global = .grglobal.new
key Return
wait
type ._Gr_Global.current_graph = "g1"
key Return
wait
type gdi init 6 4 255 255 255, live
key Return
wait
type gdi line 1000 1000 20000 20000
key Return
wait
type gdi end
key Return
wait
show Graph
state Graph
state Graph:g1/view
# The unnamed graph's window is still where it opened.
state Graph:Graph
# Drawn again, an unnamed graph keeps its window and tab.
type graph7 x x
key Return
wait
state Graph:Graph
# The window keeps the graph in its aspect as it is resized.
resize Graph:Graph 500 500
state Graph:Graph/view
# The factory window settings lay the graph windows out again: 680 x 500,
# the first centred, the other a step from it.
answer Return
menu restoreDefaultWindowingAction
alerts
state Graph:Graph
state Graph:g1
# Keys typed over the graph go to the Command pane.
click Graph:g1/view
type display 1+1
state main/commandView
show main/commandView
key Return
wait
# Close with one tab: the window goes (hidden, out of the list), and the
# graph with it: the next unnamed graph opens as a new tab of g1's window.
click Graph:Graph/view
menu performClose
prefs gphOpenTabbed 1
type graph7 x x
key Return
wait
show Graph
state Graph
show Graph/tableView
