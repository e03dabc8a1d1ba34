# The replace row: Replace needs a selection, Replace All in a selection
# keeps to it, each Replace All says how many it replaced, and one undo
# takes all of it back.
type doedit a
key Return
wait
type ab ab ab ab
menu findAction:5
click DoEdit/find/searchField
type ab
click DoEdit/find/replaceField
type XYZ
# Replace without a selection replaces nothing.
select DoEdit/textView 1:3 1:3
click DoEdit/find/replaceButton
show DoEdit/textView
# With the found match selected it is replaced and the caret goes after it.
select DoEdit/textView 1:3 1:5
click DoEdit/find/replaceButton
show DoEdit/textView
state DoEdit/textView
# A selection shorter than the search text: Replace All replaces at once.
click DoEdit/textView
key Ctrl+Z
select DoEdit/textView 1:0 1:1
state DoEdit/find
# Longer: the button offers its two items, and the one in the selection
# changes only the matches inside it, growing the selection as it goes.
select DoEdit/textView 1:3 1:9
state DoEdit/find
grab DoEdit doedit-replace-row
click DoEdit/find/replaceAllButton
menu replaceAllInSelectionAction
show DoEdit/textView
state DoEdit/textView
# The status says how many were replaced, also once the matches left have
# been counted again.
wait
state DoEdit/find
click DoEdit/textView
key Ctrl+Z
show DoEdit/textView
# Replace All over the whole text; then with nothing left to replace.
select DoEdit/textView 1:0 1:0
click DoEdit/find/replaceAllButton
show DoEdit/textView
wait
state DoEdit/find
click DoEdit/find/replaceAllButton
wait
state DoEdit/find
click DoEdit/textView
key Ctrl+Z
# A regular expression that matches the empty text steps past each empty
# match instead of replacing at the same place for ever.
menu regularExpression
click DoEdit/find/searchField
key Ctrl+A
type x*
click DoEdit/find/replaceField
key Ctrl+A
type -
select DoEdit/textView 1:0 1:0
click DoEdit/find/replaceAllButton
show DoEdit/textView
# Use Selection for Find: the selected word becomes the search text and its
# next occurrence is selected.
click DoEdit/textView
key Ctrl+Z
menu plainText
select DoEdit/textView 1:3 1:5
menu findAction:7
state DoEdit/textView
menu findAction:1
state DoEdit/find
