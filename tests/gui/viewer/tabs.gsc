# A log seen in a Viewer: the page in a tab of its own window, its command
# in the command field, the window titled by the page.
type log using t.log
key Return
wait
type display "hello"
key Return
wait
type log close
key Return
wait
type cls
key Return
wait
type view t.log
key Return
wait
show Viewer/tabBar
show Viewer/keyedithwnd
show Viewer
state Viewer/keyedithwnd
# Back and Forward wait for a history; the link menus for a page that lists links.
state Viewer/wh_onwm_command
state Viewer/dialogButton
# Find: Return goes to the next match, an emptied field disables both
# directions and clears the status.
menu showFindPanelAction
state Viewer/findField
state Viewer/findNext
type hello
state Viewer/findNext
show Viewer/findStatus
grab Viewer viewer-find
type zzz
show Viewer/findStatus
key Backspace
key Backspace
key Backspace
key Backspace
key Backspace
key Backspace
key Backspace
key Backspace
show Viewer/findStatus
state Viewer/findPrevious
# Escape hides the bar and gives the keys to the command field; Escape
# there gives them to the Command pane.
key Escape
state Viewer/findPanel
state Viewer/keyedithwnd
key Escape
state main/commandView
# One tab: Close Tab is disabled.
state Viewer/performCloseTab
# A second page in a new tab; Close Tab is enabled now.
type file open f using u.txt, write
key Return
wait
type file write f "first line" _n "second line" _n
key Return
wait
type file close f
key Return
wait
type view u.txt##|_new
key Return
wait
show Viewer/tabBar
show Viewer/winInfoView
state Viewer/performCloseTab
grab Viewer viewer-two-tabs
# Next Tab from the last selects the first, Previous Tab from the first the last.
menu selectNextTabItem
show Viewer/tabBar
show Viewer/keyedithwnd
menu selectPreviousTabItem
show Viewer/tabBar
# Closing the window with two tabs asks first; Cancel with the box ticked
# keeps the window and turns the question off.
answer 1001 check
key Ctrl+Shift+W
alerts
show Viewer/tabBar
prefs viewerMultipleTabsWarning
# With two tabs Ctrl+W closes the tab; with one it closes the window.
key Ctrl+W
show Viewer/tabBar
state Viewer/performCloseTab
key Ctrl+W
type translate @Viewer v.txt
key Return
wait
show main/winInfoView
