# doedit opens a script in a tab of the editor window, bound to its file
# in the working folder; the same name again selects that tab.
type mkdir w
key Return
wait
type cd w
key Return
wait
type doedit myfile
key Return
wait
show DoEdit/tabBar
show DoEdit
state DoEdit/textView
click main/commandView
type doedit
key Return
wait
show DoEdit/tabBar
click main/commandView
type doedit myfile
key Return
wait
show DoEdit/tabBar
show main/winInfoView
# A ten-line script in a tab of its own.
click main/commandView
type file open f using ten.do, write
key Return
wait
type file write f "1" _n "2" _n "3" _n "4" _n "five" _n "6" _n "7" _n "8" _n "9" _n "10"
key Return
wait
type file close f
key Return
wait
type doedit ten
key Return
wait
show DoEdit/tabBar
# Go to line: the sheet starts at the selection's line; 99999 goes to the
# last line, 0 to the first, and a negative number, compared unsigned, to the last.
select DoEdit/textView 5:1 5:3
menu goToLineAction
show DoEdit/goToLineField
show DoEdit/goToLineLabel
type 99999
key Return
state DoEdit/textView
menu goToLineAction
type 0
key Return
state DoEdit/textView
menu goToLineAction
type -3
click DoEdit/goButton
state DoEdit/textView
menu goToLineAction
type 4
click DoEdit/cancelButton
state DoEdit/textView
# The zoom box shows the primary view's zoom and offers its steps.
show DoEdit/zoomComboBox
# Next tab from the last selects the first; previous from the first the last.
menu selectNextTabItem
show DoEdit/tabBar
menu selectPreviousTabItem
show DoEdit/tabBar
# The Review's selected commands go to a new script, one a line.
click main/commandView
type display 3
key Return
wait
rclick main/reviewView 0
show menu/reviewContextMenu
menu reviewSendToDoedit
show DoEdit/tabBar
show DoEdit/textView
# The toolbar's context menu offers its items; Run checked joins the
# toolbar, and a new window shows the items as they were left.
rclick DoEdit/toolbar
show menu/doeditToolbarMenu
menu customize/Run
menu customize/Find
prefs doeditOpenTabbed 0
click main/commandView
type doedit
key Return
wait
rclick DoEdit/toolbar
show menu/doeditToolbarMenu
key Escape
