# The overlay hands the mouse to the graph's editor programs: a press
# and a release on one point click, a double press with the select tool
# is a double click and no press, a right click runs at once and builds
# the editor's context menu.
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
# The fixture's OpenEditor sets the line tool (GE_TOOL) and its first
# ButtonUp the select tool (GE_NEXT_TOOL).
type global GE_TOOL 3
key Return
wait
type global GE_NEXT_TOOL 1
key Return
wait
click Graph/toolbar/Graph_Editor
wait
# With the line tool a press clicks at once and the release ends it.
mouse Graph/overlay press 100 80
mouse Graph/overlay release 100 80
wait
# The second press of a double click with the select tool.
mouse Graph/overlay press 30 40
mouse Graph/overlay release 30 40
mouse Graph/overlay dclick 30 40
state Graph/overlay
mouse Graph/overlay release 30 40
# A release without its press reaches nothing.
mouse Graph/overlay release 30 40
wait
# Moves without a button reach no program.
mouse Graph/overlay move 10 10
mouse Graph/overlay move 11 12
wait
# A right click: the menu holds only the editor's stop.
mouse Graph/overlay rclick 40 60
wait
show menu/graphEditorContextMenu
# The programs add items: the first after a separator; an index past
# the Object submenu binds its last item.
mouse Graph/overlay rclick 51 61
wait
show menu/graphEditorContextMenu
grab menu/graphEditorContextMenu graph-editor-context-menu
state menu/Object
# The Object submenu's first item, bound to a CMD item, types its command.
menu graphObjectAction
wait
state Graph/overlay
show main/winInfoView
