# More variables than a session starts with room for are all columns.
type _dsasys Kmax 300
key Return
type set obs 1
key Return
type forvalues i = 1/200 {
key Return
type generate v`i' = `i'
key Return
type }
key Return
type edit
key Return
wait
state DataEditor/gridView
# The horizontal knob at the end shows the last columns.
knob DataEditor/gridView 1 h
show DataEditor/gridView
