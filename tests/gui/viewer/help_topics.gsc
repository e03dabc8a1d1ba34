# The topics the desktop opens have pages: New Tab opens the advice in a
# tab of its own, with no alert; the contents, what is new and the other
# topics the menus name open by name in the Viewer's command field.
type view viewer/links.ovhlp
key Return
wait
menu newTab
wait
alerts
show Viewer/tabBar
show Viewer/winInfoView
click Viewer/keyedithwnd
key Shift+Home
type help contents
key Return
wait
show Viewer/winInfoView
click Viewer/keyedithwnd
key Shift+Home
type help whatsnew
key Return
wait
show Viewer/tabBar
click Viewer/keyedithwnd
key Shift+Home
type help graph_editor
key Return
wait
show Viewer/tabBar
click Viewer/keyedithwnd
key Shift+Home
type help net_mnu
key Return
wait
click Viewer/keyedithwnd
key Shift+Home
type help sempath_examples
key Return
wait
click Viewer/keyedithwnd
key Shift+Home
type help dta_contents
key Return
wait
click Viewer/keyedithwnd
key Shift+Home
type help resources
key Return
wait
alerts
show Viewer/tabBar
