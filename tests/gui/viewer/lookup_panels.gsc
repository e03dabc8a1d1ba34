# The Viewer's panels, from every place that asks for one; the alerts' log
# shows each panel's title, label, first text (and scope), and its answer.
# Help > Search... asks for keywords and where to look for them and runs
# the search (no page holds these: the alert says so, naming what was
# searched); the panel opens again with what was asked last. OK stays off
# while the field holds only blanks, and nothing runs.
panel "help keywords" 5
answer Return
menu handleHelpMenu:1003
wait
alerts
show searchPanel/field
state searchPanel/okButton
state searchPanel/scopeLocal
state searchPanel/scopeBoth
grab searchPanel viewer-search-panel
panel "   " 7
menu handleHelpMenu:1003
wait
alerts
state searchPanel/okButton
state Viewer
# The search_d dialog asks the same; Cancel runs nothing.
panel cancel
click main/commandView
type search_dlg
key Return
wait
alerts
state Viewer
# Help > Command Lookup... opens the command's help in the Viewer.
panel " help "
menu handleHelpMenu:1004
wait
alerts
show Viewer/keyedithwnd
show Viewer/tabBar
# The links of a page: the command lookup, the keyword search (all
# places), a file to view, the download and update sites (cancelled: no
# network here) and the installed programs.
click Viewer/keyedithwnd
key Shift+Home
type view viewer/dialoglinks.ovhlp
key Return
wait
show Viewer/winInfoView
panel contents
click Viewer/winInfoView 1:2
wait
show Viewer/keyedithwnd
click Viewer/keyedithwnd
key Shift+Home
type view viewer/dialoglinks.ovhlp
key Return
wait
panel "more words" 7
answer Return
click Viewer/winInfoView 2:2
wait
panel viewer/plain.ovhlp
click Viewer/winInfoView 3:2
wait
show Viewer/keyedithwnd
grab lookupPanel viewer-lookup-panel
click Viewer/keyedithwnd
key Shift+Home
type view viewer/dialoglinks.ovhlp
key Return
wait
panel cancel
click Viewer/winInfoView 4:2
wait
panel cancel
click Viewer/winInfoView 5:2
wait
panel nosuchpackage
click Viewer/winInfoView 6:2
wait
show Viewer/keyedithwnd
alerts
