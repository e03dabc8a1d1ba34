# Start Graph Editor on the live graph g1: its OpenEditor runs, the
# window grows to the editor's size with its top edge kept, takes the
# editor's title and locks the rest of the interface; stopping gives the
# window its size and title back and keeps the editor's size.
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
resize Graph 680 500
state Graph
click Graph/toolbar/Graph_Editor
wait
state Graph
show Graph
state Graph/overlay
grab Graph graph-editor
# The Command pane takes no typing while the editor is on: this line never runs.
type di "typed while editing"
key Return
click Graph/toolbar/Graph_Editor
wait
state Graph
show Graph
prefs gphEditorWidth
prefs gphEditorHeight
show main/winInfoView
