# Graph windows opened and closed twenty times leave nothing behind: no
# object of theirs stays alive, and the heap grows by no more than the
# commands' own history (each window's toolbar icons were once made anew
# and their pixmaps kept in the cache, some 12 kB a window).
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
type gr7 x x
key Return
wait
click main/commandView
type window manage close graph _all
key Return
wait
click main/commandView
type gr7 x x
key Return
wait
click main/commandView
type window manage close graph _all
key Return
wait
click main/commandView
type gr7 x x
key Return
wait
click main/commandView
type window manage close graph _all
key Return
wait
click main/commandView
type gr7 x x
key Return
wait
click main/commandView
type window manage close graph _all
key Return
wait
click main/commandView
type gr7 x x
key Return
wait
click main/commandView
type window manage close graph _all
key Return
wait
census
# Twenty more keep nothing.
click main/commandView
type gr7 x x
key Return
wait
click main/commandView
type window manage close graph _all
key Return
wait
click main/commandView
type gr7 x x
key Return
wait
click main/commandView
type window manage close graph _all
key Return
wait
click main/commandView
type gr7 x x
key Return
wait
click main/commandView
type window manage close graph _all
key Return
wait
click main/commandView
type gr7 x x
key Return
wait
click main/commandView
type window manage close graph _all
key Return
wait
click main/commandView
type gr7 x x
key Return
wait
click main/commandView
type window manage close graph _all
key Return
wait
click main/commandView
type gr7 x x
key Return
wait
click main/commandView
type window manage close graph _all
key Return
wait
click main/commandView
type gr7 x x
key Return
wait
click main/commandView
type window manage close graph _all
key Return
wait
click main/commandView
type gr7 x x
key Return
wait
click main/commandView
type window manage close graph _all
key Return
wait
click main/commandView
type gr7 x x
key Return
wait
click main/commandView
type window manage close graph _all
key Return
wait
click main/commandView
type gr7 x x
key Return
wait
click main/commandView
type window manage close graph _all
key Return
wait
click main/commandView
type gr7 x x
key Return
wait
click main/commandView
type window manage close graph _all
key Return
wait
click main/commandView
type gr7 x x
key Return
wait
click main/commandView
type window manage close graph _all
key Return
wait
click main/commandView
type gr7 x x
key Return
wait
click main/commandView
type window manage close graph _all
key Return
wait
click main/commandView
type gr7 x x
key Return
wait
click main/commandView
type window manage close graph _all
key Return
wait
click main/commandView
type gr7 x x
key Return
wait
click main/commandView
type window manage close graph _all
key Return
wait
click main/commandView
type gr7 x x
key Return
wait
click main/commandView
type window manage close graph _all
key Return
wait
click main/commandView
type gr7 x x
key Return
wait
click main/commandView
type window manage close graph _all
key Return
wait
click main/commandView
type gr7 x x
key Return
wait
click main/commandView
type window manage close graph _all
key Return
wait
click main/commandView
type gr7 x x
key Return
wait
click main/commandView
type window manage close graph _all
key Return
wait
click main/commandView
type gr7 x x
key Return
wait
click main/commandView
type window manage close graph _all
key Return
wait
state Graph
census
census heap 100
