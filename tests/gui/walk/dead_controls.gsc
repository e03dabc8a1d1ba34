# Every control a user can reach does something. With each window in front
# in turn (the main window, the Viewer, the script editor, the Data Editor,
# the graph window, the Variables Manager and the SEM builder), first with
# no data and then with data, the walk
# looks at every item of the menu bar's menus and of the window's toolbars
# and names each enabled item that nothing answers, each menu or pop-up
# that drops nothing down and each item titled by a text key; then the
# items named after the window must be enabled there (those with "!"
# disabled), as that window's validation table says. Nothing is run.
walk main newDofile handleViewerItem !saveDocument !saveDocumentAs find
click main/commandView
type view viewer/links.ovhlp
key Return
wait
walk Viewer performClose find handleViewerItem
click main/commandView
type doedit
key Return
wait
walk DoEdit performClose find newDofile
click main/commandView
type edit
key Return
wait
walk DataEditor performClose
# With data: the dataset can be saved, and a graph window is there.
click main/commandView
type set obs 5
key Return
type generate x = _n
key Return
wait
walk main saveDocument saveDocumentAs !toolbar/Graph
click main/commandView
type edit
key Return
wait
walk DataEditor performClose selectAll saveDocument
click main/commandView
type gr7 x x
key Return
wait
walk Graph performClose saveDocument saveDocumentAs
click main/commandView
type varmanage
key Return
wait
walk VariablesManager performClose
walk main saveDocument toolbar/Graph
# The SEM builder's canvas, drawn by gdi as its model would draw it.
click main/commandView
type gdi init 6 4 255 255 255, sem name(sem1)
key Return
wait
click main/commandView
type gdi end
key Return
wait
walk SEM performClose
