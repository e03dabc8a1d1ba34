# The object browser of a live graph g1 whose programs say what they were
# sent: the engine fills the tree through _gedi browser; the user's
# selections, right clicks and double clicks go back to the programs.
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
type cls
key Return
wait
type _gedi debug 3
key Return
wait
type _gedi starteditor
key Return
wait
# The editor starts with the panes and an empty tree.
show main/winInfoView
type cls
key Return
wait
state Graph/browser
# A path of three labels into the empty tree: the root and a chain below
# it, all with the leaf's object name, hide and lock.
type _gedi browser append g.a.b g1.plotregion1 0 1
key Return
wait
show main/winInfoView
type cls
key Return
wait
state Graph/browser
type di "[`_gedi(browser nameof g1.plotregion1)']"
key Return
wait
show main/winInfoView
type cls
key Return
wait
# The chain grows under a; under g, which has children now, x is not there,
# so g.x.y adds nothing; a label a sibling has keeps that sibling.
type _gedi browser append g.a.c g1.title 1 0
key Return
wait
show main/winInfoView
type cls
key Return
wait
type _gedi browser append g.x.y g1.xaxis1 0 0
key Return
wait
show main/winInfoView
type cls
key Return
wait
type _gedi browser append g.a.c g1.xaxis1 0 0
key Return
wait
show main/winInfoView
type cls
key Return
wait
state Graph/browser
type di "[`_gedi(browser nameof g1.title)'] [`_gedi(browser nameof g1.xaxis1)']"
key Return
wait
show main/winInfoView
type cls
key Return
wait
# A path without a dot replaces the whole tree.
type _gedi browser append solo g1.title 0 0
key Return
wait
show main/winInfoView
type cls
key Return
wait
state Graph/browser
type _gedi browser foo
key Return
wait
show main/winInfoView
type cls
key Return
wait
# The graph's own tree, as its BrowserOpen program appends it; at debug
# level 3 the commands the browser sends are echoed.
type global GE_TREE 1
key Return
wait
type _gedi browser reinit
key Return
wait
type di "[`_gedi(browser nameof g1.xaxis1)']"
key Return
wait
show main/winInfoView
state Graph/browser
type cls
key Return
wait
# The root selected is sent with an empty name; a child with its own.
browser select g1
wait
browser select g1.plotregion1
wait
show main/winInfoView
type cls
key Return
wait
# A right click on the selected row sends only the right click; on the
# root it selects the root and sends no right click.
browser rclick g1.plotregion1
wait
show menu/graphEditorContextMenu
# The menu pops up where it was asked for, and goes with Escape.
key Escape
browser rclick g1
wait
state Graph/browser
# While the editor is busy with an action a right click does nothing.
type _gedi cursor busy
key Return
wait
browser rclick g1.title
wait
type _gedi cursor standard
key Return
wait
browser dclick g1.title
wait
browser select -
wait
show main/winInfoView
type cls
key Return
wait
# The engine's selection shows the object, expanding its parents, and
# sends nothing; a rebuilt tree (the title shown again) keeps the
# selection after its refresh.
type _gedi browser selected g1.xaxis1
key Return
wait
type _gedi browser modify g1.title hide 1
key Return
wait
state Graph/browser
type _gedi browser reinit
key Return
wait
state Graph/browser
type cls
key Return
wait
# Locking a parent fades the lock of its children; hiding dims the rows
# below; deleting the last child leaves a leaf; the root stays.
type _gedi browser modify g1.plotregion1 lock 1
key Return
wait
type _gedi browser modify g1.title hide 1
key Return
wait
state Graph/browser
type _gedi browser delete g1.xaxis1
key Return
wait
type _gedi browser delete .
key Return
wait
type _gedi browser modify g1.xaxis1 lock 1
key Return
wait
state Graph/browser
show main/winInfoView
