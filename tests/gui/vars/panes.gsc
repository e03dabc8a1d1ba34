# Written by make-panes: each pane that shows a variable follows each
# command that replaces the data or reorders its variables, and a new name
# typed into its Name row renames the variable it shows.
prefs editModeWarning 0
# The main window's Properties take edits once unlocked.
click main/lockButton
click main/commandView
type drop _all
key Return
wait
click main/commandView
type set obs 3
key Return
wait
click main/commandView
type generate plant = _n
key Return
wait
click main/commandView
type generate treatment = 2*_n
key Return
wait
click main/commandView
type generate uptake = 3*_n
key Return
wait
click main/commandView
type label data other
key Return
wait
click main/commandView
type save other, replace
key Return
wait
click main/commandView
type snapshot erase _all
key Return
wait
click main/commandView
type snapshot save, label(other)
key Return
wait
# the Data Editor's Properties, use other, clear
click main/commandView
type drop _all
key Return
wait
click main/commandView
type set obs 2
key Return
wait
click main/commandView
type generate first = 1
key Return
wait
click main/commandView
type generate second = 2
key Return
wait
click main/commandView
type generate third = 3
key Return
wait
click main/commandView
type edit
key Return
wait
click DataEditor/gridView 1 3
click main/commandView
type use other, clear
key Return
wait
show DataEditor/gridView
show DataEditor/outlineView
click DataEditor/outlineView 1
key Ctrl+A
type renamed
key Return
wait
typed
# the Data Editor's Properties, import delimited "delimited/bom_names.csv", clear
click main/commandView
type drop _all
key Return
wait
click main/commandView
type set obs 2
key Return
wait
click main/commandView
type generate first = 1
key Return
wait
click main/commandView
type generate second = 2
key Return
wait
click main/commandView
type generate third = 3
key Return
wait
click main/commandView
type edit
key Return
wait
click DataEditor/gridView 1 3
click main/commandView
type import delimited "delimited/bom_names.csv", clear
key Return
wait
show DataEditor/gridView
show DataEditor/outlineView
click DataEditor/outlineView 1
key Ctrl+A
type renamed
key Return
wait
typed
# the Data Editor's Properties, snapshot restore 1
click main/commandView
type drop _all
key Return
wait
click main/commandView
type set obs 2
key Return
wait
click main/commandView
type generate first = 1
key Return
wait
click main/commandView
type generate second = 2
key Return
wait
click main/commandView
type generate third = 3
key Return
wait
click main/commandView
type edit
key Return
wait
click DataEditor/gridView 1 3
click main/commandView
type snapshot restore 1
key Return
wait
show DataEditor/gridView
show DataEditor/outlineView
click DataEditor/outlineView 1
key Ctrl+A
type renamed
key Return
wait
typed
# the Data Editor's Properties, restore
click main/commandView
type drop _all
key Return
wait
click main/commandView
type set obs 2
key Return
wait
click main/commandView
type generate first = 1
key Return
wait
click main/commandView
type generate second = 2
key Return
wait
click main/commandView
type generate third = 3
key Return
wait
click main/commandView
type edit
key Return
wait
click main/commandView
type preserve
key Return
wait
click main/commandView
type order third
key Return
wait
click DataEditor/gridView 1 3
click main/commandView
type restore
key Return
wait
show DataEditor/gridView
show DataEditor/outlineView
click DataEditor/outlineView 1
key Ctrl+A
type renamed
key Return
wait
typed
# the Data Editor's Properties, order third
click main/commandView
type drop _all
key Return
wait
click main/commandView
type set obs 2
key Return
wait
click main/commandView
type generate first = 1
key Return
wait
click main/commandView
type generate second = 2
key Return
wait
click main/commandView
type generate third = 3
key Return
wait
click main/commandView
type edit
key Return
wait
click DataEditor/gridView 1 3
click main/commandView
type order third
key Return
wait
show DataEditor/gridView
show DataEditor/outlineView
click DataEditor/outlineView 1
key Ctrl+A
type renamed
key Return
wait
typed
# the Data Editor's Properties, order third, last
click main/commandView
type drop _all
key Return
wait
click main/commandView
type set obs 2
key Return
wait
click main/commandView
type generate first = 1
key Return
wait
click main/commandView
type generate second = 2
key Return
wait
click main/commandView
type generate third = 3
key Return
wait
click main/commandView
type edit
key Return
wait
click main/commandView
type order third, first
key Return
wait
click DataEditor/gridView 1 3
click main/commandView
type order third, last
key Return
wait
show DataEditor/gridView
show DataEditor/outlineView
click DataEditor/outlineView 1
key Ctrl+A
type renamed
key Return
wait
typed
# the Data Editor's Properties, drop first
click main/commandView
type drop _all
key Return
wait
click main/commandView
type set obs 2
key Return
wait
click main/commandView
type generate first = 1
key Return
wait
click main/commandView
type generate second = 2
key Return
wait
click main/commandView
type generate third = 3
key Return
wait
click main/commandView
type edit
key Return
wait
click DataEditor/gridView 1 3
click main/commandView
type drop first
key Return
wait
show DataEditor/gridView
show DataEditor/outlineView
click DataEditor/outlineView 1
key Ctrl+A
type renamed
key Return
wait
typed
# the Data Editor's Properties, keep second third
click main/commandView
type drop _all
key Return
wait
click main/commandView
type set obs 2
key Return
wait
click main/commandView
type generate first = 1
key Return
wait
click main/commandView
type generate second = 2
key Return
wait
click main/commandView
type generate third = 3
key Return
wait
click main/commandView
type edit
key Return
wait
click DataEditor/gridView 1 3
click main/commandView
type keep second third
key Return
wait
show DataEditor/gridView
show DataEditor/outlineView
click DataEditor/outlineView 1
key Ctrl+A
type renamed
key Return
wait
typed
# the Data Editor's Properties, move third first
click main/commandView
type drop _all
key Return
wait
click main/commandView
type set obs 2
key Return
wait
click main/commandView
type generate first = 1
key Return
wait
click main/commandView
type generate second = 2
key Return
wait
click main/commandView
type generate third = 3
key Return
wait
click main/commandView
type edit
key Return
wait
click DataEditor/gridView 1 3
click main/commandView
type move third first
key Return
wait
show DataEditor/gridView
show DataEditor/outlineView
click DataEditor/outlineView 1
key Ctrl+A
type renamed
key Return
wait
typed
# the Data Editor's Properties, rename third three
click main/commandView
type drop _all
key Return
wait
click main/commandView
type set obs 2
key Return
wait
click main/commandView
type generate first = 1
key Return
wait
click main/commandView
type generate second = 2
key Return
wait
click main/commandView
type generate third = 3
key Return
wait
click main/commandView
type edit
key Return
wait
click DataEditor/gridView 1 3
click main/commandView
type rename third three
key Return
wait
show DataEditor/gridView
show DataEditor/outlineView
click DataEditor/outlineView 1
key Ctrl+A
type renamed
key Return
wait
typed
# the main window's Properties, use other, clear
click main/commandView
type drop _all
key Return
wait
click main/commandView
type set obs 2
key Return
wait
click main/commandView
type generate first = 1
key Return
wait
click main/commandView
type generate second = 2
key Return
wait
click main/commandView
type generate third = 3
key Return
wait
click main/variablesView 2 varName
click main/commandView
type use other, clear
key Return
wait
state main/variablesView
show main/outlineView
click main/outlineView 1
key Ctrl+A
type renamed
key Return
wait
typed
# the main window's Properties, import delimited "delimited/bom_names.csv", clear
click main/commandView
type drop _all
key Return
wait
click main/commandView
type set obs 2
key Return
wait
click main/commandView
type generate first = 1
key Return
wait
click main/commandView
type generate second = 2
key Return
wait
click main/commandView
type generate third = 3
key Return
wait
click main/variablesView 2 varName
click main/commandView
type import delimited "delimited/bom_names.csv", clear
key Return
wait
state main/variablesView
show main/outlineView
click main/outlineView 1
key Ctrl+A
type renamed
key Return
wait
typed
# the main window's Properties, snapshot restore 1
click main/commandView
type drop _all
key Return
wait
click main/commandView
type set obs 2
key Return
wait
click main/commandView
type generate first = 1
key Return
wait
click main/commandView
type generate second = 2
key Return
wait
click main/commandView
type generate third = 3
key Return
wait
click main/variablesView 2 varName
click main/commandView
type snapshot restore 1
key Return
wait
state main/variablesView
show main/outlineView
click main/outlineView 1
key Ctrl+A
type renamed
key Return
wait
typed
# the main window's Properties, restore
click main/commandView
type drop _all
key Return
wait
click main/commandView
type set obs 2
key Return
wait
click main/commandView
type generate first = 1
key Return
wait
click main/commandView
type generate second = 2
key Return
wait
click main/commandView
type generate third = 3
key Return
wait
click main/commandView
type preserve
key Return
wait
click main/commandView
type order third
key Return
wait
click main/variablesView 2 varName
click main/commandView
type restore
key Return
wait
state main/variablesView
show main/outlineView
click main/outlineView 1
key Ctrl+A
type renamed
key Return
wait
typed
# the main window's Properties, order third
click main/commandView
type drop _all
key Return
wait
click main/commandView
type set obs 2
key Return
wait
click main/commandView
type generate first = 1
key Return
wait
click main/commandView
type generate second = 2
key Return
wait
click main/commandView
type generate third = 3
key Return
wait
click main/variablesView 2 varName
click main/commandView
type order third
key Return
wait
state main/variablesView
show main/outlineView
click main/outlineView 1
key Ctrl+A
type renamed
key Return
wait
typed
# the main window's Properties, order third, last
click main/commandView
type drop _all
key Return
wait
click main/commandView
type set obs 2
key Return
wait
click main/commandView
type generate first = 1
key Return
wait
click main/commandView
type generate second = 2
key Return
wait
click main/commandView
type generate third = 3
key Return
wait
click main/commandView
type order third, first
key Return
wait
click main/variablesView 2 varName
click main/commandView
type order third, last
key Return
wait
state main/variablesView
show main/outlineView
click main/outlineView 1
key Ctrl+A
type renamed
key Return
wait
typed
# the main window's Properties, drop first
click main/commandView
type drop _all
key Return
wait
click main/commandView
type set obs 2
key Return
wait
click main/commandView
type generate first = 1
key Return
wait
click main/commandView
type generate second = 2
key Return
wait
click main/commandView
type generate third = 3
key Return
wait
click main/variablesView 2 varName
click main/commandView
type drop first
key Return
wait
state main/variablesView
show main/outlineView
click main/outlineView 1
key Ctrl+A
type renamed
key Return
wait
typed
# the main window's Properties, keep second third
click main/commandView
type drop _all
key Return
wait
click main/commandView
type set obs 2
key Return
wait
click main/commandView
type generate first = 1
key Return
wait
click main/commandView
type generate second = 2
key Return
wait
click main/commandView
type generate third = 3
key Return
wait
click main/variablesView 2 varName
click main/commandView
type keep second third
key Return
wait
state main/variablesView
show main/outlineView
click main/outlineView 1
key Ctrl+A
type renamed
key Return
wait
typed
# the main window's Properties, move third first
click main/commandView
type drop _all
key Return
wait
click main/commandView
type set obs 2
key Return
wait
click main/commandView
type generate first = 1
key Return
wait
click main/commandView
type generate second = 2
key Return
wait
click main/commandView
type generate third = 3
key Return
wait
click main/variablesView 2 varName
click main/commandView
type move third first
key Return
wait
state main/variablesView
show main/outlineView
click main/outlineView 1
key Ctrl+A
type renamed
key Return
wait
typed
# the main window's Properties, rename third three
click main/commandView
type drop _all
key Return
wait
click main/commandView
type set obs 2
key Return
wait
click main/commandView
type generate first = 1
key Return
wait
click main/commandView
type generate second = 2
key Return
wait
click main/commandView
type generate third = 3
key Return
wait
click main/variablesView 2 varName
click main/commandView
type rename third three
key Return
wait
state main/variablesView
show main/outlineView
click main/outlineView 1
key Ctrl+A
type renamed
key Return
wait
typed
