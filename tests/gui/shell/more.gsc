# With -more- on, a long listing pauses at a page; in the pause each key
# goes to the engine at once, and a space shows the next page.
type set more on
key Return
wait
type set pagesize 5
key Return
wait
type forvalues i = 1/12 {
key Return
type display `i'
key Return
type }
key Return
# A wait ends where the engine waits for a key at the pause.
wait
show main/winInfoView
key Space
wait
typed
show main/winInfoView
key Q
wait
typed
