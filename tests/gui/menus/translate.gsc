# The Translate window starts at the current line size; OK types the
# translate command of the two files, each quoted so that the line reads
# them back as they stand, at the size entered.
type set linesize 90
key Return
wait
typed
menu translateAction
# Once the window has had its turn it is the active one.
wait
show translateDialog/lineSizeField
type in$X.ovtx
key Tab
type out.log
key Tab
type 100
click translateDialog/okButton
typed
state translateDialog
# The dataset's file names the window; without S_FN it is the program's.
type set obs 1
key Return
type generate x = 1
key Return
type save titled
key Return
wait
show main
type global S_FN
key Return
wait
show main
