# View > Graph Editor's tools: off without an editor (they only choose a
# tool of a running one), on while it runs, where each chooses its tool on
# the palette and is checked; off again once it stops.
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
state menu/graphEditorMenu/addLineTool
click Graph/toolbar/Graph_Editor
wait
state menu/graphEditorMenu/addLineTool
menu menu/graphEditorMenu/addLineTool
state menu/graphEditorMenu/addLineTool
state Graph/geToolbar/line
state menu/graphEditorMenu/selectTool
menu menu/graphEditorMenu/selectTool
state menu/graphEditorMenu/selectTool
state Graph/geToolbar/select
state menu/graphEditorMenu/addLineTool
state Graph/geToolbar/line
click Graph/toolbar/Graph_Editor
wait
state menu/graphEditorMenu/addLineTool
