# The editor's panes on a live graph g1 whose programs say what they were
# sent: the tool palette and the contextual toolbar the engine fills.
type set obs 10
key Return
wait
type generate x = _n
key Return
wait
type global S_ADO "grapheditor"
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
type .g1 = .gegraph.new
key Return
wait
type gdi init 6 4 255 255 255, live
key Return
wait
type gdi end
key Return
wait
type _gedi debug 3
key Return
wait
type _gedi starteditor
key Return
wait
type .__STYLES = .stylelists.new
key Return
wait
type .__STYLES_LABEL = .stylelists.new
key Return
wait
type .plotregion1 = .sty.new
key Return
wait
type cls
key Return
wait
# Nothing selected: the toolbar says so; the palette's tools.
show Graph/tbtToolbar
state Graph/geToolbar/select
state Graph/geToolbar/line
state Graph/geToolbar/play
# A tool becomes the graph's mode and is reported; the tool already chosen
# sends nothing.
click Graph/geToolbar/line
wait
click Graph/geToolbar/line
wait
state Graph/geToolbar/select
state Graph/geToolbar/line
click Graph/geToolbar/select
wait
show main/winInfoView
# Commands are typed into the Command pane again.
click main/commandView
type cls
key Return
wait
# The grid editor's cell menus: an item submits its edit.
type _gedi toolbar grideditor g1
key Return
wait
show Graph/tbtToolbar
pick Graph/tbtToolbar/1023 1
wait
pick Graph/tbtToolbar/1024 4
wait
show main/winInfoView
type cls
key Return
wait
# More: the object's dialog, with the index when there is one.
type _gedi toolbar plotregion plotregion1 2
key Return
wait
show Graph/tbtToolbar
click Graph/tbtToolbar/0
wait
click main/commandView
type _gedi toolbar plotregion plotregion1
key Return
wait
click Graph/tbtToolbar/0
wait
click main/commandView
show main/winInfoView
type cls
key Return
wait
# A pop-up's item sends the style's edit.
type _gedi toolbar line g1.plotregion1 2
key Return
wait
show Graph/tbtToolbar
pick Graph/tbtToolbar/1001 1
wait
show Graph/tbtToolbar/1001
show main/winInfoView
type cls
key Return
wait
# The graph's scale field: Return applies and keeps the focus; Tab applies
# and moves on; Escape puts back the value the graph holds.
type _gedi toolbar graph g1
key Return
wait
show Graph/tbtToolbar
click Graph/tbtToolbar/1019
key End
key Backspace
key Backspace
key Backspace
type 50
key Return
wait
state Graph/tbtToolbar/1019
key Backspace
type 7
key Tab
wait
state Graph/tbtToolbar/1019
click Graph/tbtToolbar/1019
key Backspace
type 9
show Graph/tbtToolbar/1019
key Escape
show Graph/tbtToolbar/1019
click main/commandView
show main/winInfoView
