# The properties pane beside the grid shows the selected columns'
# variables and the dataset; in edit mode the selected row is edited in
# place and each edit is typed as a command.
type set obs 3
key Return
type generate x = _n
key Return
type generate a = 2*_n
key Return
type generate b = 3*_n
key Return
type generate str5 s = "k"
key Return
type label variable a "First"
key Return
type label variable b "Second"
key Return
type label define yn 1 "yes"
key Return
type label values a yn
key Return
type label values b yn
key Return
type notes x: one
key Return
type notes x: two
key Return
type notes a: only
key Return
type sort x a
key Return
type browse
key Return
wait
typed
# Browsing: the current cell's variable, its notes counted; the sort
# variables each followed by a blank. A row takes no edit.
show DataEditor/outlineView
click DataEditor/outlineView 1
type zz
key Return
typed
# Opening the variable's notes is remembered.
click DataEditor/outlineView 6 disclose
prefs dataEditorPropertySheetVariablesNotesExpanded
show DataEditor/outlineView
# Edit mode adds "<Add note>"; a note typed there is added, an edited one
# replaced, an emptied one dropped; "$" and "`" reach the note as typed.
prefs editModeWarning 0
click main/commandView
type edit
key Return
wait
click DataEditor/outlineView 9
type check
key Return
wait
click DataEditor/outlineView 8
key Ctrl+A
type new $HOME `x'
key Return
wait
show DataEditor/outlineView
click DataEditor/outlineView 8
key Ctrl+A
key Backspace
key Return
wait
click DataEditor/outlineView 10
type    
key Return
typed
# A reserved word or a name in use is refused before anything is typed.
click DataEditor/outlineView 1
key Ctrl+A
type if
answer Return
key Return
click DataEditor/outlineView 1
key Ctrl+A
type a
answer Return
key Return
alerts
typed
# Two variables of different labels: the name row counts them and takes
# no edit, the label row is empty; a label typed there goes to each.
click DataEditor/gridView 0 2
click DataEditor/gridView 0 3 shift
show DataEditor/outlineView
click DataEditor/outlineView 1
type zz
key Return
click DataEditor/outlineView 2
type Price
key Return
wait
# A command leaves the grid with its current cell selected.
click DataEditor/gridView 0 2
click DataEditor/gridView 0 3 shift
click DataEditor/outlineView 2
key Ctrl+A
type Say "hi"
key Return
wait
# The value-label box's first entry stands for none.
click DataEditor/gridView 0 2
click DataEditor/gridView 0 3 shift
click DataEditor/outlineView 5
show DataEditor/Properties/combo
key Up
wait
typed
show DataEditor/outlineView
# A numeric format on a string variable is refused.
click DataEditor/gridView 0 4
click DataEditor/outlineView 4
key Ctrl+A
type %9.2f
answer Return
key Return
alerts
typed
# The dataset's label: compound quotes around a double quote only.
click DataEditor/outlineView 10
type say "hi"
key Return
wait
click DataEditor/outlineView 10
key Ctrl+A
type Sales
key Return
wait
typed
grab DataEditor de-properties
# A row chosen in the variables list shows that variable; the arrows step
# the list's selection.
click DataEditor/variablesView 1 varName
show DataEditor/outlineView
state DataEditor/Properties/previous
click DataEditor/Properties/next
show DataEditor/outlineView
click DataEditor/Properties/next
state DataEditor/Properties/next
show DataEditor/outlineView
# The file the data were last saved to, and its folder.
click main/commandView
type save props
key Return
wait
click DataEditor/outlineView 9 disclose
show DataEditor/outlineView
# The Data group closed stays closed when the window opens again.
click DataEditor/outlineView 8 disclose
prefs dataEditorPropertySheetDatasetExpanded
click DataEditor/performClose
click main/commandView
type edit
key Return
wait
show DataEditor/outlineView
# Sizes: bytes up to 1,023, then K and M; observations with separators.
prefs dataEditorPropertySheetDatasetExpanded 1
click DataEditor/performClose
click main/commandView
type drop _all
key Return
type _dsasys Nmax 1300000
key Return
type set obs 1023
key Return
type generate byte z = 1
key Return
type edit
key Return
wait
typed
show DataEditor/outlineView
click main/commandView
type set obs 1024
key Return
wait
show DataEditor/outlineView
click main/commandView
type set obs 1048576
key Return
wait
show DataEditor/outlineView
click main/commandView
type set obs 1234567
key Return
wait
typed
show DataEditor/outlineView
# The "…" of Format opens the format dialog for the variable's kind, whose
# OK types the format; that of "Sorted by" opens the sort dialog.
click DataEditor/outlineView 4
click DataEditor/Properties/more
click NumericFormatDialog/okButton
wait
typed
click DataEditor/outlineView 17
click DataEditor/Properties/more
dlgcalls
