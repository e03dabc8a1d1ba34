# A script or a project that is a FIFO no one writes opens at once as a
# file that cannot be read: the window thread never waits for a writer,
# the alert or the error says so, and the program goes on.
type set linesize 255
key Return
wait
type !mkfifo nowriter.do nowriter.ovpr
key Return
wait
answer Return
type doedit nowriter.do
key Return
wait
alerts
answer Return
type projmanager nowriter.ovpr
key Return
wait
alerts
type display "still " "here"
key Return
wait
show main/winInfoView
show menu/windowMenu
