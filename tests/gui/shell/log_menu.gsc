# The Log submenu submits log commands as if typed. Begin asks for a file
# (here the text type) and opens a new file as it is, an existing one with
# replace; suspend and resume follow the log's state.
show menu/logMenu
state main/logBegin
state main/logClose
state main/logSuspend
panel a.log 1
menu logBegin
wait
typed
state main/logBegin
state main/logAppend
state main/logClose
state main/logSuspend
state main/logResume
menu logSuspend
wait
state main/logSuspend
state main/logResume
menu logResume
wait
menu logClose
wait
typed
# The panel asks before a file that is there is begun again.
answer Yes
panel a.log 1
menu logBegin
alerts
wait
menu logClose
wait
panel a.log
menu logAppend
wait
menu logClose
wait
typed
# A path is quoted as the command line takes it, a macro sign included.
panel a$X.log 1
menu logBegin
wait
menu logClose
wait
typed
# A cancelled panel submits nothing.
panel cancel
menu logBegin
typed
# With no Viewer, graph or document the Print submenu holds its three
# fixed items and no separator; an open Viewer comes after a separator.
show menu/printMenu
type view a.log
key Return
wait
show menu/printMenu
key Ctrl+W
show menu/printMenu
