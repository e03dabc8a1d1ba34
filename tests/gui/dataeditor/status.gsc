# The status bar: the location field names the current cell or the
# selection's size, takes a typed cell to go to, and the counters follow.
type _dsasys Nmax 2000
key Return
type set obs 1300
key Return
type generate price = _n
key Return
type generate x = 2*_n
key Return
type generate int day = 20000 + _n
key Return
type format day %td
key Return
type generate str5 s = "ab"
key Return
type edit
key Return
wait
desel DataEditor/gridView 1 5 1 5
show DataEditor/location
show DataEditor/entry
show DataEditor/varLabel
show DataEditor/obsLabel
show DataEditor/filterLabel
state DataEditor/lengthLabel
state DataEditor/maskComboBox
desel DataEditor/gridView 1 1 2 1234
show DataEditor/location
desel DataEditor/gridView 2 0 2 0
show DataEditor/location
# A %td cell shows the date mask; a string cell its length.
desel DataEditor/gridView 3 2 3 2
state DataEditor/maskComboBox
show DataEditor/maskComboBox
grab DataEditor/statusBar de-status-bar
desel DataEditor/gridView 4 2 4 2
state DataEditor/maskComboBox
show DataEditor/lengthLabel
state DataEditor/lengthLabel
# Typed locations: a name with an observation in brackets or after a
# blank, a number alone, the beginning of a name, and observations that
# name no row (the variable alone).
click DataEditor/location
key Ctrl+A
type price[25]
key Return
state DataEditor/gridView
click DataEditor/location
key Ctrl+A
type x 25
key Return
state DataEditor/gridView
click DataEditor/location
key Ctrl+A
type 7
key Return
state DataEditor/gridView
click DataEditor/location
key Ctrl+A
type pri
key Return
state DataEditor/gridView
click DataEditor/location
key Ctrl+A
type x[0]
key Return
state DataEditor/gridView
click DataEditor/location
key Ctrl+A
type price[9
key Return
state DataEditor/gridView
click DataEditor/location
key Ctrl+A
type nosuch
key Return
state DataEditor/gridView
# The entry field edits the current cell: its twin opens over the cell,
# and Return commits the text as a command.
click DataEditor/entry
key Ctrl+A
type 77
state DataEditor/cellEditor
show DataEditor/cellEditor
key Return
wait
typed
show DataEditor/entry
state DataEditor/gridView
# Shown variables and kept observations are counted against the dataset's.
click main/commandView
type edit price x if price <= 40
key Return
wait
show DataEditor/varLabel
show DataEditor/obsLabel
show DataEditor/filterLabel
# A new dataset: the counters start again.
click main/commandView
type drop _all
key Return
wait
show DataEditor/varLabel
show DataEditor/obsLabel
show DataEditor/filterLabel
