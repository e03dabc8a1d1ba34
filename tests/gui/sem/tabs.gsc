# SEM tabs: with semOpenTabbed on (the default) each new diagram is a tab
# of the most recent SEM window; off, a window of its own, cascaded.
type run sem/sg_model.do
key Return
wait
click main/commandView
type gdi init 6 4 255 255 255, sem name(sem1)
key Return
wait
click main/commandView
type gdi end
key Return
wait
click main/commandView
type gdi init 6 4 255 255 255, sem name(sem2)
key Return
wait
click main/commandView
type gdi end
key Return
wait
click main/commandView
type gdi init 6 4 255 255 255, sem name(sem3)
key Return
wait
click main/commandView
type gdi end
key Return
wait
state SEM
show SEM/tabBar
# A diagram with unsaved changes marks the window edited while its tab is
# selected.
click main/commandView
type _sedi dirty sem3 1
key Return
wait
show SEM
state SEM
click SEM/ctsToolbar
menu selectPreviousTabItem
show SEM
show SEM/tabBar
state SEM
click main/commandView
type _sedi dirty sem3 0
key Return
wait
# Closing the middle of three selects the one before it.
click SEM/ctsToolbar
menu performCloseTab
show SEM/tabBar
# Next from the last tab comes round to the first.
click SEM/ctsToolbar
menu selectNextTabItem
menu selectNextTabItem
show SEM/tabBar
# A tool is the diagram's own: each tab shows its diagram's.
click SEM/modeToolbar/105
wait
click SEM/ctsToolbar
menu selectNextTabItem
state SEM
click SEM/ctsToolbar
menu selectNextTabItem
state SEM
# Tabs off: a new window, a step down and right from the first.
prefs semOpenTabbed 0
click main/commandView
type gdi init 6 4 255 255 255, sem name(sem4)
key Return
wait
click main/commandView
type gdi end
key Return
wait
state SEM
show SEM/tabBar
# The last tab of a window closes it: the other SEM window is the most
# recent again.
click SEM/ctsToolbar
menu performCloseTab
state SEM
show SEM/tabBar
# A SEM tab drops only on SEM windows; released over no window it tears
# off into a window of its own, and the only tab of a window stays.
prefs semOpenTabbed 1
click main/commandView
type set obs 10
key Return
wait
click main/commandView
type generate x = _n
key Return
wait
click main/commandView
type graph7 x x
key Return
wait
semtab drop sem1 Graph
show SEM/tabBar
semtab tearoff sem1 300 300
state SEM
show SEM/tabBar
semtab tearoff sem1 300 300
# Dropped on the other SEM window, the tab joins it and its window goes.
semtab drop sem1 SEM:sem3
state SEM
show SEM/tabBar
