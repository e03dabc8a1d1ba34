# Every command read from the keyboard becomes a numbered row; a failed one
# carries its code (drawn red), a comment never gets one.
type display 1+1
key Return
wait
show main/winInfoView
show main/reviewView
type error 459
key Return
wait
type * note
key Return
wait
type display "ok"
key Return
wait
show main/reviewView
# Setting reventries trims the list to one below the new length, and a full
# list gives up two rows before the next is added.
type set reventries 5
key Return
wait
show main/reviewView
type display 2
key Return
wait
show main/reviewView
type display 3
key Return
wait
show main/reviewView
type error 111
key Return
wait
grab main main-review-errors
# Only successful rows while errors are hidden; a filter of words keeps the
# rows holding them; a filter that hides every row shows the notice.
menu reviewSearchHideErrors
prefs reviewSearchHideErrors
show main/reviewView
state main/noFilterResultsView
click main/reviewFilter
type DISPLAY 3
show main/reviewView
menu reviewSearchMatchAny
show main/reviewView
menu reviewSearchMatchCase
show main/reviewView
state main/noFilterResultsView
menu reviewSearchMatchCase
menu reviewSearchMatchAny
menu reviewSearchHideErrors
key Escape
type 111
show main/reviewView
menu reviewSearchHideErrors
show main/reviewView
state main/noFilterResultsView
key Escape
state main/noFilterResultsView
menu reviewSearchHideErrors
state main/noFilterResultsView
show main/reviewView
key Return
# The row under a right click is selected first; its menu deletes it. A
# click puts a row's command at the prompt, a double click runs it.
rclick main/reviewView 1
show menu/reviewContextMenu
menu reviewDelete
show main/reviewView
click main/reviewView 0
show main/commandView
dclick main/reviewView 2
wait
show main/reviewView
# Saving writes the rows shown, one a line.
panel saved.do
menu reviewSaveAll
alerts
type type saved.do
key Return
wait
show main/winInfoView
# A file that cannot be written (its folder is not there) is reported.
panel nowhere/saved.do
answer 1000
menu reviewSaveAll
alerts
show main/winInfoView
