* printgr prints the graph a window shows; the terminal has no graph
* window, so it prints nothing and answers 0, whatever it is given and
* whether or not a graph was drawn. oldgprefs only says it is gone.
printgr
display _rc
set obs 3
generate x = _n
gr7 x x
printgr now, please
display _rc
printg
oldgprefs
display _rc
oldgprefs x, y(1)
display _rc
capture noisily oldgpref
display _rc
