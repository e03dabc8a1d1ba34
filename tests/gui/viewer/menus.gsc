# Without a Viewer the Window menu lists none.
show menu/windowMenu
type view viewer/linkrows.ovhlp
key Return
wait
# Over a link the page's menu opens it in a new tab or window; a page
# without a history offers neither Back nor Forward.
rclick Viewer/winInfoView
show menu/textContextMenu
menu openLinkInTab
wait
show Viewer/tabBar
# A second page in the tab: Back comes, and after going back, Forward.
click Viewer/keyedithwnd
key Shift+Home
type view viewer/links.ovhlp
key Return
wait
show Viewer/tabBar
rclick Viewer/winInfoView
show menu/textContextMenu
menu wh_onwm_command:1000
wait
show Viewer/tabBar
rclick Viewer/winInfoView
show menu/textContextMenu
key Escape
# The first tab's link in a window of its own.
menu selectNextTabItem
show Viewer/tabBar
rclick Viewer/winInfoView
menu openLinkInWindow
wait
show Viewer/tabBar
# The Window menu lists every page, the front one checked; choosing the
# other window's page brings that window forward with the tab selected.
show menu/windowMenu
menu tabbedWindowAction:2
show Viewer/tabBar
show menu/windowMenu
menu closeAllViewersAction
show menu/windowMenu
