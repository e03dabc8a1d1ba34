# A split shows the script twice on one text: the new view starts with the
# primary view's selection (each keeps its own afterwards), typing in
# either shows in the other, and the view whose button is pressed goes
# while the other stays.
type doedit a
key Return
wait
type display 1
menu toggleSplitView
state DoEdit/textView2
type 0
show DoEdit/textView2
click DoEdit/textView2
type 2
show DoEdit/textView
grab DoEdit doedit-split
select DoEdit/textView1 1:0 1:3
click DoEdit/textView2
menu toggleSplitView
state DoEdit/textView
# Preview of an edited script only alerts.
answer 1000
menu preview
alerts
# Ctrl+W with one tab closes the window: the edited script asks first, and
# Cancel keeps it.
answer Escape
key Ctrl+W
alerts
show DoEdit/tabBar
# Don't Save lets it go, and the window with it.
answer Ctrl+D
key Ctrl+W
alerts
state DoEdit
# Three unedited tabs: closing the window asks once; Cancel keeps them all.
click main/commandView
type doedit a
key Return
wait
click main/commandView
type doedit b
key Return
wait
click main/commandView
type doedit c
key Return
wait
show DoEdit/tabBar
answer 1001
key Ctrl+Shift+W
alerts
show DoEdit/tabBar
grab alert doedit-close-tabs-alert
# With several tabs Ctrl+W closes the selected tab.
key Ctrl+W
show DoEdit/tabBar
state DoEdit/performCloseTab
# The box ticked turns the question off, whichever button ends it.
answer 1001 check
key Ctrl+Shift+W
alerts
prefs doeditMultipleTabsWarning
key Ctrl+Shift+W
alerts
state DoEdit
# The question on again: Close Window closes the window and its three tabs.
prefs doeditMultipleTabsWarning 1
click main/commandView
type doedit a
key Return
wait
click main/commandView
type doedit b
key Return
wait
click main/commandView
type doedit c
key Return
wait
show DoEdit/tabBar
answer 1000
menu performClose
alerts
state DoEdit
# A program brings the editor forward; run from a script of the editor,
# it closes that script without a question.
click main/commandView
type doedit a
key Return
wait
click main/commandView
type doedit b
key Return
wait
click main/commandView
type window manage forward doeditor
key Return
wait
type window manage close doeditor
show DoEdit/tabBar
menu doOrRun:0
wait
show DoEdit/tabBar
