# The data dialogs' files are not installed: their items are not offered
# and say why, whatever the selection; the editor's own items go on.
type set obs 9
key Return
type generate x = _n
key Return
type generate str4 s = "a"
key Return
type edit if x > 1
key Return
wait
desel DataEditor/gridView 1 2 1 2
state DataEditor/insNewVariable
state DataEditor/addNewVariable
state DataEditor/insNewObs
state DataEditor/addNewObs
state DataEditor/tostringAction
dlgcalls
# Three rows below the last: insert there opens with the gap.
desel DataEditor/gridView 1 11 1 11
state DataEditor/insNewObs
# A block of rows 5 to 9 in one column: the filter's condition and the
# observations of those rows.
desel DataEditor/gridView 1 5 1 8
state DataEditor/replaceContentsOfVariable
# Sorting a block of a filtered grid that hides observations is not offered.
state DataEditor/sortVariables
state DataEditor/insNewVariable
state DataEditor/insNewObs
dlgcalls
# Whole columns: every selected name; strings to destring and encode.
desel DataEditor/gridView 2 0 2 0
state DataEditor/destringAction
state DataEditor/encodeAction
state DataEditor/tostringAction
state DataEditor/insNewObs
desel DataEditor/gridView 1 0 1 0
state DataEditor/tostringAction
desel DataEditor/gridView 1 0 2 0
state DataEditor/sortVariables
state DataEditor/destringAction
state DataEditor/decodeAction
# Whole rows rule out sort and generate.
desel DataEditor/gridView 0 2 0 3
state DataEditor/sortVariables
state DataEditor/insNewVariable
dlgcalls
# A double click on the header of the empty column after the last
# variable would open the generate dialog: nothing opens.
dclick DataEditor/gridView 0 3
dlgcalls
show main/winInfoView
# Whole columns hidden, then the whole dataset shown again.
desel DataEditor/gridView 2 0 2 0
state DataEditor/showEntireDataset
menu hideVariables
show DataEditor/gridView
state DataEditor/hideVariables
menu showEntireDataset
show DataEditor/gridView
# Keep of whole columns asks first, then submits the command.
desel DataEditor/gridView 1 0 1 0
answer 1000
menu keepSelectedData
wait
alerts
typed
show DataEditor/gridView
# The text size: one point smaller, never below 5 points.
prefs dataEditorFont
menu makeTextSmallerAction
prefs dataEditorFont
menu makeTextBiggerAction
prefs dataEditorFont
# New clears the data after the save question; Cancel keeps them.
answer 0
menu newDocument
alerts
state DataEditor/gridView
answer 1002
menu newDocument
wait
alerts
typed
# Browse mode offers no new variables or observations.
menu setReadOnlyAction
state DataEditor/addNewVariable
state DataEditor/addNewObs
# There a double click on an empty column's header only beeps.
beeps
dclick DataEditor/gridView 0 1
beeps
dlgcalls
