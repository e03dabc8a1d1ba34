# The editor's panes on a live graph, for the screenshot of the object
# browser beside the graph.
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
type gdi line 10 10 90 90
key Return
wait
type gdi line 10 90 90 10
key Return
wait
type gdi text 50 50 0 g1
key Return
wait
type gdi end
key Return
wait
type .__STYLES = .stylelists.new
key Return
wait
type .__STYLES_LABEL = .stylelists.new
key Return
wait
type _gedi debug 3
key Return
wait
type _gedi starteditor
key Return
wait
type global GE_TREE 1
key Return
wait
type _gedi browser reinit
key Return
wait
type _gedi browser modify g1.plotregion1 lock 1
key Return
wait
type _gedi browser selected g1.xaxis1
key Return
wait
type _gedi toolbar line g1.plotregion1 2
key Return
wait
resize Graph 900 600
state Graph/browser
show Graph/tbtToolbar
grab Graph graph-editor-browser
