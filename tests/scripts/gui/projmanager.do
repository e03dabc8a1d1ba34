* projmanager takes one project file, "using" optional; the terminal has
* no project manager pane, so a request that passes the checks is ignored
* as in batch mode
capture noisily projmanager
display _rc
capture noisily projmanager using
display _rc
capture noisily projmanager http://x/p
display _rc
capture noisily projman p, replace
display _rc
capture noisily projmanager a b
display _rc
capture noisily projmanager in 1/2
display _rc
capture noisily projmana myproj
display _rc
projmanager myproj
projman using "my proj.ovpr"
capture noisily projma myproj
display _rc
