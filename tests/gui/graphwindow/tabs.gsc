# Tabs of one graph window (new graphs open as tabs): the list shows the
# graphs once there are two; Next Tab on the last tab selects the first,
# Previous Tab on the first the last; a tab still drawing does not close;
# two tabs: Ctrl+W closes a tab, Ctrl+Shift+W the window.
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
state Graph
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
state Graph
show Graph/tableView
show Graph
grab Graph graph-window-list
click Graph/view
menu selectNextTabItem
show Graph
state Graph/view
menu selectPreviousTabItem
show Graph
# Drawn again, the unnamed graph is redrawn in its own tab, which comes
# forward.
type graph7 x x
key Return
wait
show Graph/tableView
show Graph
# g3 is still drawing: its tab stays, and so does its window.
type ._Gr_Global.current_graph = "g3"
key Return
wait
type gdi init 6 4 255 255 255, live
key Return
wait
state Graph/view
click Graph/view
menu performCloseTab
menu performClose
state Graph
type gdi end
key Return
wait
click Graph/view
menu performCloseTab
show Graph/tableView
# Three tabs: the question, with the count; the box ticked turns the
# question off even though Cancel keeps the window.
answer 1001 check
menu performClose
alerts
prefs gphMultipleTabsWarning
state Graph
click Graph/view
key Ctrl+W
state Graph
show Graph/tableView
key Ctrl+Shift+W
state Graph
