# Recordings: a name typed into the sheet is a file of the recordings
# folder, saved by the graph's RecorderEnd; the Play menu lists the
# folder's recordings and plays one on the graph; a path the command
# line cannot hold runs nothing.
type set obs 2
key Return
wait
type generate x = _n
key Return
wait
type global S_ADO "grapheditor"
key Return
wait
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
# The recordings folder inside the session's folder.
type sysdir set PERSONAL "`c(pwd)'/personal"
key Return
wait
type _gedi debug 3
key Return
wait
click Graph:g1/toolbar/Graph_Editor
wait
type cls
key Return
wait
# The record button starts a recording; stopping an empty one ends it
# without a sheet; so does stopping the editor while one is empty.
click Graph:g1/geToolbar/record
state Graph:g1/geToolbar/record
state menu/Graph
click Graph:g1/geToolbar/record
wait
state Graph:g1/geToolbar/record
click main/commandView
type _gedi recording 1
key Return
wait
click Graph:g1/toolbar/Graph_Editor
wait
show Graph:g1
show main/winInfoView
click Graph:g1/toolbar/Graph_Editor
wait
click main/commandView
type cls
key Return
wait
# Something recorded: the editor asks; Save names it in the sheet and
# stops once it is saved.
type _gedi recording 1
key Return
wait
type .g1.recorder.Arrpush "move"
key Return
wait
answer 0
click Graph:g1/toolbar/Graph_Editor
alerts
click SaveRecording/editField
type myrec
click SaveRecording/saveButton
wait
show Graph:g1
show main/winInfoView
click Graph:g1/toolbar/Graph_Editor
wait
state menu/Play
# The same name typed again asks before replacing; Cancel keeps it unsaved.
click main/commandView
type cls
key Return
wait
type _gedi recording 1
key Return
wait
answer 0
answer 1
click Graph:g1/toolbar/Graph_Editor
click SaveRecording/editField
type myrec
click SaveRecording/saveButton
alerts
show Graph:g1
# A failing RecorderEnd: the error alert, and the editor stays.
answer 0
answer Return
click Graph:g1/toolbar/Graph_Editor
click SaveRecording/editField
type /tmp/bad.txt
click SaveRecording/saveButton
alerts
# A path holding a double quote and an apostrophe runs nothing.
answer 0
answer Return
click Graph:g1/toolbar/Graph_Editor
click SaveRecording/editField
type a"'b
click SaveRecording/saveButton
alerts
show Graph:g1
menu playRecordingAction:1
wait
show main/winInfoView
# A dollar sign stays as it is typed.
answer 0
click Graph:g1/toolbar/Graph_Editor
click SaveRecording/editField
type d$x
click SaveRecording/saveButton
wait
# Only the folder's .grec files are offered to play, by their names.
click main/commandView
type save "`c(sysdir_personal)'grec/b.grec"
key Return
wait
type save "`c(sysdir_personal)'grec/c.txt"
key Return
wait
click Graph:g1/toolbar/Graph_Editor
wait
click Graph:g1/toolbar/Graph_Editor
wait
state menu/Play
