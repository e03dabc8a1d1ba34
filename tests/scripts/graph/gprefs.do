* gprefs: the graph-window settings and the custom colour schemes
gprefs query window
display "`r(scheme)' `r(fontface)' `r(xsize)' `r(ysize)' `r(usegphsize)' `r(displaythick)'"
gprefs query
* custom schemes: set, query, reset
gprefs set custom2 pen3_color 10 20 30
gprefs query custom2
display "[`r(pen3_color)'] [`r(pen3_thick)'] [`r(symmag_x)']"
gprefs reset custom2
gprefs query custom2
display "[`r(pen1_color)'] [`r(pen3_color)']"
gprefs set custom1 pen1_color 1 2
gprefs set custom1 pen1_color 300 -5 0
gprefs set custom1 background_c 1 2 3
gprefs set custom1 pen9_t 4
gprefs set custom1 symmag_O 150
gprefs set custom1 usepens off
gprefs query custom1
display "[`r(background_color)'] [`r(pen1_color)'] [`r(pen9_thick)'] [`r(symmag_O)']"
gprefs set custom1 pen1_thick 12x
gprefs set custom1 pen1_color 1 2 x
gprefs set custom1 pen1_color 1 2 3 4
gprefs set custom1 pen0_color 1 2 3
gprefs set custom1 usepens maybe
gprefs query black
display "[`r(pen1_color)']"
gprefs query mono
display "[`r(pen1_color)'] [`r(background_color)']"
* the window settings
gprefs set window fontface "Arial"
gprefs set window fontfacemono `"Courier New"'
gprefs set window scheme white
gprefs set window xs 7.5
gprefs set win usegph off
gprefs set window display on
gprefs query win
gprefs set window fontf "default"
gprefs set window fontfacemono "default"
gprefs query window
display "`r(fontface)' / `r(fontfacemono)'"
gprefs reset window
gprefs query window
* errors
gprefs
gprefs reset
gprefs reset custom4
gprefs set
gprefs set window
gprefs set window fontface Arial
gprefs set window xsize 7.5
gprefs set window xsize 25
gprefs query window
display "`r(xsize)'"
gprefs set window xsize 6
gprefs set window ysize 0.4
gprefs set window xsize abc
gprefs set window scheme frob
gprefs set window foo 1
gprefs set window usegphsize
gprefs set window usegphsize maybe
gprefs set blackbg pen1_thick 1
gprefs query frob
gprefs frob
gprefs query window
