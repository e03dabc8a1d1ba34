# The find bar: Find slides it in above the grid and focuses its field;
# Return searches forwards, Shift+Return backwards; the status reads
# wrapped or not found; the options menu's choices are kept.
type set obs 4
key Return
type generate str10 s = "apple" in 1
key Return
type replace s = "Café" in 3
key Return
type replace s = "APPLE pie" in 4
key Return
type generate n = _n
key Return
type label define l 1 "Élan"
key Return
type label values n l
key Return
type browse
key Return
wait
menu findAction:1
type apple
key Return
state DataEditor/findView
state DataEditor/gridView
# From the last match forwards: round to the first row, wrapped.
key Return
state DataEditor/findView
defind
# Backwards from row 1 wraps backwards.
key Shift+Return
state DataEditor/findView
grab DataEditor de-find-bar
# Not found leaves the cell.
key Ctrl+A
type pear
key Return
state DataEditor/findView
state DataEditor/gridView
# A label matches while labels show; ignoring diacritics finds it without
# its accent and unchecks and disables match case.
menu matchCaseItem
key Ctrl+A
type elan
key Return
state DataEditor/findView
menu ignoreDiacriticsItem
state DataEditor/findView
key Return
state DataEditor/gridView
prefs dataEditorFindIgnoreDiacritics
prefs dataEditorFindMatchCase
# The checked contains item switches to whole cells, and back.
menu containsItem
state DataEditor/findView
menu wholeCellItem
state DataEditor/findView
menu ignoreDiacriticsItem
# An empty text finds the empty string cell, never a number.
key Ctrl+A
key Backspace
click DataEditor/findView/segment1
state DataEditor/gridView
# Escape in the field hides the bar; Find Next shows it and searches.
click DataEditor/findView/searchField
key Escape
state DataEditor/findView
menu findAction:2
state DataEditor/findView
state DataEditor/gridView
