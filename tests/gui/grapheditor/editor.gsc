# The editor on a graph without a name is refused; at debug level 3 the
# editor's commands echo and the interface stays free: Undo takes its
# title from the programs, the Graph menu's modes open the graph's
# dialog, a busy editor is given up at its watchdog's fourth second, and
# stopping with unsaved changes asks first.
type set obs 3
key Return
wait
type generate x = _n
key Return
wait
type graph7 x x
key Return
wait
answer Return
click Graph/toolbar/Graph_Editor
alerts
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
type _gedi debug 3
key Return
wait
click Graph:g1/toolbar/Graph_Editor
wait
show Graph:g1
type _gedi undo 1 "Move"
key Return
wait
state menu/Graph
# While recording, Undo is off whatever the programs say.
type _gedi recording 1
key Return
wait
state menu/Graph
type _gedi recording 0
key Return
wait
# The aspect of the whole graph: the browser selects it, its class's
# dialog opens on it.
menu graphMenuAction:2
wait
# The x axis it has, the y axis and the plot region it has not.
menu axisPropAction:0
wait
menu unlockAllAction
wait
# The watchdog: three idle seconds are allowed, the fourth gives up once.
type _gedi cursor busy
key Return
wait
state Graph:g1/overlay
fire Graph:g1/overlay busy
fire Graph:g1/overlay busy
fire Graph:g1/overlay busy
alerts
answer Return
fire Graph:g1/overlay busy
alerts
state Graph:g1/overlay
fire Graph:g1/overlay busy
# Unsaved changes: Cancel keeps the editor, Don't Save stops it clean.
type .g1.dirty = 1
key Return
wait
answer 1
click Graph:g1/toolbar/Graph_Editor
alerts
show Graph:g1
answer 2
click Graph:g1/toolbar/Graph_Editor
alerts
show Graph:g1
type di "dirty `.g1.dirty'"
key Return
wait
show main/winInfoView
