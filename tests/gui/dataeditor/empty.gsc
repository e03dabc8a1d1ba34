# Over an empty dataset the grid opens with no rows or columns and
# scrolls nowhere; a typed cell makes the observation and the variable.
type edit
key Return
wait
state DataEditor/gridView
show DataEditor/gridView
wheel DataEditor/gridView -3
knob DataEditor/gridView 1
knob DataEditor/gridView 1 h
state DataEditor/gridView
type 5
key Return
wait
typed
show DataEditor/gridView
state DataEditor/gridView
