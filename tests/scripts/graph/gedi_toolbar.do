* the editor's contextual toolbar on the stand-in window
global S_ADO "gedi"
._Gr_Global = .grglobal.new
._Gr_Global.current_graph = "mygraph"
.mygraph = .edgraph.new
gdi init 6 4 255 255 255, live
.__STYLES = .stylelists.new
.__STYLES_LABEL = .stylelists.new
* nothing selected: only the disabled label, no More button
_gedi toolbar none
@show toolbar
* a line plot: plot type (disabled without a plot-type object), colour,
* width, an empty pattern pop-up (its list has no labels), then More
_gedi toolbar line mygraph 2
@show toolbar
@more
* a colour pick sends the template's edit, with the plot index; the same
* item again sends nothing
@pick 1001 2
@pick 1001 2
@pick 1001 0
@pick 1001 7
* without an index the current styles are selected; a style index outside
* the menu selects nothing
.mygraph.style.line.width.styledex = 9
_gedi toolbar line mygraph
@show toolbar
@more
@pick 1001 1
@pick 1003 0
* the graph: its scale field takes 0 to 100; out of range the field is
* restored, an empty entry too
_gedi toolbar graph mygraph
@show toolbar
@field 1019 150
@show toolbar
@field 1019 100
@field 1019 
@field 1019 55x
@escape 1019
@show toolbar
* a textbox in text mode has no text field
_gedi mode 4
_gedi toolbar textbox mygraph
@show toolbar
_gedi mode 1
* regions: orientation, rotate and sort as the kind has them
_gedi toolbar barregion mygraph
@show toolbar
_gedi toolbar boxregion mygraph
@show toolbar
_gedi toolbar dotregion mygraph
@show toolbar
* the grid editor's cell menus submit their action words
_gedi toolbar grideditor mygraph
@show toolbar
@pick 1023 1
@pick 1024 4
@pick 1023 0
* the axis rule button opens its dialog through _gedi
_gedi toolbar axis mygraph
@show toolbar
@button 1011
* contour lines: their colouring, then the rule and the two end colours
_gedi toolbar contourline mygraph
@show toolbar
