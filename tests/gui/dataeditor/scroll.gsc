# use of another file rebuilds the grid and retitles the window; the wheel
# and the scroll bar's knob move the rows shown.
type set obs 100
key Return
type generate x = _n
key Return
type save a.dta
key Return
type drop _all
key Return
type set obs 2
key Return
type generate y = 1
key Return
type generate z = 2
key Return
type save b.dta
key Return
type edit z
key Return
wait
show DataEditor
state DataEditor/gridView
click main/commandView
type use a.dta, clear
key Return
wait
show DataEditor
state DataEditor/gridView
# A part of a step still moves a row; a turn towards the user scrolls down.
wheel DataEditor/gridView -0.3
state DataEditor/gridView
wheel DataEditor/gridView 1
state DataEditor/gridView
knob DataEditor/gridView 1
state DataEditor/gridView
show DataEditor/gridView
knob DataEditor/gridView 0
state DataEditor/gridView
