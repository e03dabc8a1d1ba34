* _gedi on the stand-in window (ORVEL_GW=stub): a live graph mygraph
global S_ADO "gedi"
._Gr_Global = .grglobal.new
._Gr_Global.current_graph = "mygraph"
.mygraph = .edgraph.new
gdi init 6 4 255 255 255, live
* the tool mode: digits 1 to 6 only
_gedi mode 7
_gedi mode 1x
_gedi mode 3 4
_gedi mode 3
di "`_gedi(mode)'"
_gedi frob
_gedi dragable 4
_gedi dragable 2
di "`_gedi(dragable)'"
* a selection; both words empty clear it, none with no name keeps it
_gedi extent line mygraph 10.9 20 30 -40.5
_gedi extent line nosuch 1 2 3 4
_gedi extent line mygraph 1 2 x 4
_gedi extent none "" 1 2 3 4
@show editor
_gedi extent "" "" 1 2 3 4
* a plot selection: an unknown type word selects a scatter; no observation is -1
_gedi plotextent 1 nosuch 3 1 2 0 1 0 1 5
@show editor
_gedi plotextent 2 bar 3 1 2 0 1 0 1 5
_gedi plotextent 2 bar 3 1 2 4 5 0 1 0 1 5 17
_gedi mlabelextent 2 4 1 2 0 1 0 1 3 6
@show editor
* the toolbar object: key_ keeps the name and shows its view, key_2_ does not
_gedi toolbar key_line mygraph
_gedi toolbar key_2_bar mygraph 2
di "`.mygraph.dirty'"
_gedi toolbar frob mygraph
_gedi toolbar line nosuch
_gedi toolbar none
@show editor
_gedi toolbar key_line mygraph
@show editor
* flags, transforms, undo and redo titles
_gedi pending 1
_gedi dragging x
_gedi dragging 2
_gedi recording 1
di "`_gedi(dragging)' `_gedi(recording)'"
_gedi xtransform log
_gedi ytransform cube
_gedi undo 1 "Delete text"
_gedi redo 0 ""
_gedi redo 1 Move extra
* the browser, the contextual menu, dialogs
_gedi browser append "Plot 1" mygraph 0 1
_gedi browser append "Plot 1" nosuch 0 1
_gedi browser append "Plot 1" mygraph 0 x
_gedi browser modify mygraph hide 1
_gedi browser selected mygraph
_gedi browser delete mygraph
_gedi browser altsel mygraph
_gedi browser reinit
_gedi browser frob
di "`_gedi(browser nameof mygraph)'"
_gedi rightmenu clear
_gedi rightmenu add 2 "Hide" hide "the plot"
_gedi rightmenu add x "Hide" hide "the plot"
_gedi rightmenu show
_gedi rightmenu frob
_gedi showdialog gr_line_dlg mygraph "a b" c
_gedi showdialog gr_line_dlg nosuch
_gedi pointonobject 12.7 30
_gedi gridinit
_gedi show
* the preferences of the editor
_gedi pref colors bar red
di "[`_gedi(pref colors bar)']"
_gedi prefclear colors
di "[`_gedi(pref colors bar)']"
* the edited mark follows the graph's dirty member; stopeditor cleans it
.mygraph.dirty = 1
_gedi dirtychanged
_gedi stopeditor
di "`.mygraph.dirty'"
* the editor opens: the request waits for the engine
_gedi starteditor
* events: with debug 3 they echo; the browser root is sent with no name
_gedi debug 3
@browser select .
@browser select mygraph
@browser menu mygraph
@tool 2
@dblclick
_gedi mode 1
@dblclick
_gedi debug 0
@browser open
* More on the toolbar object: its index follows when it has one
_gedi toolbar line mygraph 2
@more
_gedi toolbar line mygraph
@more
* busy: the window ignores the mouse; the fourth idle second clears it
_gedi cursor frob
_gedi cursor busy
@tick 3
_gedi cursor busy
@tick 1
@tick 1
@tick 1
@tick 1
@show editor
_gedi cursor standard
