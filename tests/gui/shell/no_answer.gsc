# An alert with no queued answer ends the session with code 3.
type set obs 1
key Return
wait
menu quitOrvel
