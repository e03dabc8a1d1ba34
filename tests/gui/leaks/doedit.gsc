# Script editors opened and closed twenty times leave nothing behind: no
# object of theirs stays alive, and the heap grows by no more than the
# commands' own history (each editor's toolbar icons and split-button
# pictures were once made anew and their pixmaps kept in the cache, some
# 16 kB an editor).
type set obs 5
key Return
type generate x = _n
key Return
type forvalues i = 1/60 {
key Return
type display `i'
key Return
type }
key Return
wait
# The first rounds make what the program keeps for good (the shared
# icons, the fonts' and the styles' caches).
click main/commandView
type doedit
key Return
wait
key Ctrl+W
wait
click main/commandView
type doedit
key Return
wait
key Ctrl+W
wait
click main/commandView
type doedit
key Return
wait
key Ctrl+W
wait
click main/commandView
type doedit
key Return
wait
key Ctrl+W
wait
click main/commandView
type doedit
key Return
wait
key Ctrl+W
wait
census
# Twenty more keep nothing.
click main/commandView
type doedit
key Return
wait
key Ctrl+W
wait
click main/commandView
type doedit
key Return
wait
key Ctrl+W
wait
click main/commandView
type doedit
key Return
wait
key Ctrl+W
wait
click main/commandView
type doedit
key Return
wait
key Ctrl+W
wait
click main/commandView
type doedit
key Return
wait
key Ctrl+W
wait
click main/commandView
type doedit
key Return
wait
key Ctrl+W
wait
click main/commandView
type doedit
key Return
wait
key Ctrl+W
wait
click main/commandView
type doedit
key Return
wait
key Ctrl+W
wait
click main/commandView
type doedit
key Return
wait
key Ctrl+W
wait
click main/commandView
type doedit
key Return
wait
key Ctrl+W
wait
click main/commandView
type doedit
key Return
wait
key Ctrl+W
wait
click main/commandView
type doedit
key Return
wait
key Ctrl+W
wait
click main/commandView
type doedit
key Return
wait
key Ctrl+W
wait
click main/commandView
type doedit
key Return
wait
key Ctrl+W
wait
click main/commandView
type doedit
key Return
wait
key Ctrl+W
wait
click main/commandView
type doedit
key Return
wait
key Ctrl+W
wait
click main/commandView
type doedit
key Return
wait
key Ctrl+W
wait
click main/commandView
type doedit
key Return
wait
key Ctrl+W
wait
click main/commandView
type doedit
key Return
wait
key Ctrl+W
wait
click main/commandView
type doedit
key Return
wait
key Ctrl+W
wait
state DoEdit
census
census heap 100
