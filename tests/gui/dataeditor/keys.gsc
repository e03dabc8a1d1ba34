# Keys move the current cell and grow the selection; clicks on headers,
# stubs and the corner select columns, rows and everything; a drag makes
# a block. Each state line pair reads: cur COL ROW, sel KIND C1 R1 C2 R2.
type set obs 12
key Return
type generate a = _n
key Return
type generate b = 2*_n
key Return
type generate c = 3*_n
key Return
type edit
key Return
wait
# Shift+Up twice from row 10 selects rows 8-10; Shift+Down then 9-10.
click DataEditor/gridView 10 1
key Shift+Up
key Shift+Up
state DataEditor/gridView
key Shift+Down
state DataEditor/gridView
# Tab on the last column goes to column 1 of the next row; Shift+Tab in
# column 1 to the last column of the row above.
click DataEditor/gridView 3 3
key Tab
state DataEditor/gridView
click DataEditor/gridView 5 1
key Shift+Tab
state DataEditor/gridView
# Ctrl+Down goes to the bottom of the current column, with the last row at
# the bottom of the view, and Ctrl+Up to its top, from any column; with
# Shift they select the rows from the current one to that end of the
# column. Ctrl+Home and Ctrl+End go to the first and the last cell.
click DataEditor/gridView 5 2
key Ctrl+Down
state DataEditor/gridView
key Ctrl+Up
state DataEditor/gridView
click DataEditor/gridView 4 3
key Ctrl+Up
state DataEditor/gridView
click DataEditor/gridView 5 2
key Ctrl+Shift+Down
state DataEditor/gridView
click DataEditor/gridView 5 2
key Ctrl+Shift+Up
state DataEditor/gridView
key Ctrl+End
state DataEditor/gridView
key Ctrl+Home
state DataEditor/gridView
key Ctrl+Down
state DataEditor/gridView
# Home and End keep the row; Ctrl+Right goes to the last column.
key Home
key Ctrl+Right
state DataEditor/gridView
# A column header, a row stub, Shift on another stub, the corner.
click DataEditor/gridView 0 2
state DataEditor/gridView
click DataEditor/gridView 4 0
click DataEditor/gridView 6 0 shift
state DataEditor/gridView
click DataEditor/gridView 0 0
state DataEditor/gridView
# A drag from (row 2, a) to (row 4, b) is a block; Shift+Right grows it.
drag DataEditor/gridView 2 1 4 2
state DataEditor/gridView
key Shift+Right
state DataEditor/gridView
# Ctrl+click adds the clicked column to a block.
click DataEditor/gridView 2 1
drag DataEditor/gridView 2 1 3 1
click DataEditor/gridView 3 3 ctrl
state DataEditor/gridView
# Delete begins an edit with an empty text; committing it empties the cell.
click DataEditor/gridView 1 2
key Backspace
state DataEditor/cellEditor
key Return
wait
typed
# In browse mode Delete only beeps and opens nothing.
click main/commandView
type browse
key Return
wait
click DataEditor/gridView 2 2
key Backspace
beeps
state DataEditor/cellEditor
key Delete
beeps
