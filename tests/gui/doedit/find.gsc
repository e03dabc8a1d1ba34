# The find bar searches as it is typed into: with all matches marked the
# status counts them, the two not selected are marked and the first after
# the caret is selected.
type doedit a
key Return
wait
type ab x ab y ab
select DoEdit/textView 1:0 1:0
# A match type out of range is put right when a bar opens.
prefs dofileEditorMatchType 7
menu findAction:1
prefs dofileEditorMatchType
click DoEdit/find/searchField
type ab
state DoEdit/find
state DoEdit/textView
grab DoEdit doedit-find-bar
# After the last match the search wraps to the first, with the overlay.
select DoEdit/textView 1:14 1:14
click DoEdit/find/arrowsButton/segment1
state DoEdit/find
# Typing in the text clears the marks.
click DoEdit/textView
select DoEdit/textView 1:12 1:12
type z
state DoEdit/find
# Without wrapping nothing more is found: nothing is selected and the count
# is the marks'.
menu wrapAround
select DoEdit/textView 1:15 1:15
click DoEdit/find/arrowsButton/segment1
state DoEdit/find
state DoEdit/textView
# Shift-Return searches backwards from the caret.
click DoEdit/find/searchField
key Shift+Return
state DoEdit/textView
# A text that is not there.
type q
state DoEdit/find
# Escape closes the bar and the view has the keys again.
key Escape
type !
show DoEdit/textView
# A regular expression disables the three match types and keeps the one
# chosen.
menu findAction:1
menu matchWholeWords
show DoEdit/find/searchMenu
menu regularExpression
show DoEdit/find/searchMenu
state DoEdit/find
prefs dofileEditorMatchType
