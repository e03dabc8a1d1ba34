# A project the store refuses opens no window: a damaged file is a file
# that could not be opened, r(601); a project that cannot be made where
# it is asked for is a write error, r(693); a folder of the project's name
# is said to be one, r(603), and a FIFO could not be opened, r(603), at
# once (the store never waits on it). The Window menu lists no script
# editor any time.
type set linesize 255
key Return
wait
type file open f using bad.ovpr, write
key Return
wait
type file write f `"<project version="1" name="m"><group"'
key Return
wait
type file close f
key Return
wait
type projmanager bad
key Return
wait
type projmanager /nonexistent/dir/q
key Return
wait
type !mkfifo fbpipe.ovpr; mkdir fbdir.ovpr
key Return
wait
type projmanager fbdir
key Return
wait
type projmanager fbpipe
key Return
wait
show main/winInfoView
show menu/windowMenu
