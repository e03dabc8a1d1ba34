# The editor is off for a graph without a name, saying why; at debug level 3 the
# editor's commands echo and the interface stays free: Undo takes its
# title from the programs, the Graph menu's modes open the graph's
# dialog, a busy editor is given up at its watchdog's fourth second, and
# stopping with unsaved changes asks first: Cancel and a failed save keep
# the editor, Don't Save and a save that succeeds stop it.
type set obs 3
key Return
wait
type generate x = _n
key Return
wait
type graph7 x x
key Return
wait
state Graph/toolbar/Graph_Editor
state menu/Graph/toggleGraphEditor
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
# The command that asks for the editor keeps the engine busy: the start
# is refused, and the interface stays as it was.
answer Return
type _gedi starteditor
key Return
wait
alerts
show Graph:g1
state menu/fileMenu/openDocument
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
dialogs
close gr_ed_bygraph_dlg
# The x axis it has, the y axis and the plot region it has not.
menu axisPropAction:0
wait
dialogs
close gr_ed_axis_dlg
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
# Save: the graph is saved first, and the editor stops only when it was.
click Graph:g1/toolbar/Graph_Editor
wait
type .g1.dirty = 1
key Return
wait
answer 0
panel nofolder/g1.gph
click Graph:g1/toolbar/Graph_Editor
wait
alerts
show Graph:g1
answer 0
panel g1.gph
click Graph:g1/toolbar/Graph_Editor
wait
alerts
show Graph:g1
# The Results restart, since the save's line holds the working folder.
type cls
key Return
# The save ran at a prompt of its own, which the first wait takes.
wait
wait
type di "dirty `.g1.dirty' " fileexists("g1.gph")
key Return
wait
show main/winInfoView
