# Room raised to 300 variables and 200 of them made: the pane lists every
# one, in dataset order, past the 120 a session starts with room for.
type _dsasys Kmax 300
key Return
type set obs 1
key Return
type forvalues i = 1/200 {
key Return
type generate byte v`i' = 1
key Return
type }
key Return
wait
show main/variablesView
