#! wm
# Help > Search... chosen by the pointer from the bar, twice, with a graph
# in front (the item is the main window's, whichever window is in front):
# the keyword panel asks and its answer is searched (no page holds these
# words: the alert says so).
xclick main/commandView
xtype set obs 2
xkey Return
wait
xtype generate x = _n
xkey Return
wait
xtype gr7 x x
xkey Return
wait
xclick Graph/view
panel "help keywords" 5
answer Return
xclick menu/helpMenu
xclick menu/helpMenu/handleHelpMenu:1003
wait
alerts
xclick Graph/view
panel "help keywords" 5
answer Return
xclick menu/helpMenu
xclick menu/helpMenu/handleHelpMenu:1003
wait
alerts
# A search's reference line is a link: a click on the topic of
# "(help _regress)" shows that help in the Viewer.
xclick main/commandView
xtype view search regress
xkey Return
wait
xclick Viewer/winInfoView 5:16
wait
show Viewer/keyedithwnd
show Viewer/tabBar
