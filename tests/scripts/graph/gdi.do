* gdi: opening, resetting and closing graphs, and the drawing registers

* No graph is current: every key gives 1, and subcommands check and do nothing.
display "`gdi(xalpha)'"
gdi pen = 4
gdi texthalign = up
display "`gdi(topwindow)'"
display "[`_sedi(ispref grid size)'] [`_sedi(pref grid size)'] [`_gedi(mode)']"

* A 6 by 4 inch graph: the longer side gets 32000 device units.
gdi init 6 4 255 255 255
display "`gdi(xalpha)' `gdi(xmetric)' `gdi(ymetric)' `gdi(xsize)' `gdi(ysize)'"
display "`gdi(maybedraw)' `gdi(record)' `gdi(xtransform)' `gdi(xreverse)' `gdi(topwindow)'"
gdi xalpha = 100
gdi xbeta = 2*3
gdi gbeta = 0.5
display "`gdi(xalpha)' `gdi(xbeta)' `gdi(gbeta)'"
gdi resetregs
display "`gdi(xalpha)' `gdi(xbeta)' `gdi(gbeta)'"
gdi update
gdi end
display "`gdi(xalpha)'"

* A 4 by 6 graph is taller than wide.
gdi init 4 6 0 0 0
display "`gdi(xmetric)' `gdi(ymetric)'"

* Range checks print the name and bounds.
gdi init 0.5 4 0 0 0
gdi init 5 21 0 0 0
gdi pen = 0
gdi pen = 10
gdi pen = 3 more
gdi linergb = 0 256 0
gdi shadelevel = 101
gdi textangle = 400
gdi gm_linewidth = -1
gdi arrowlength = 30001
gdi cshadeset = 501 0 0 0
gdi clinepenset = 3 -1 0 0
gdi clinepenset = 3 -2 0 0
gdi clinepenwidth 3 = -2

* Options of init.
gdi init 5 4 255 255 255, live sem
gdi init 5 4 255 255 255, name(g1)
gdi init 5 4 255 255 255, frob

* Keywords: an unknown word is not allowed, abbreviations as listed.
gdi texthalign = up
gdi texthalign = center
gdi symbol = s
gdi symbol = sq
gdi symbol = x
gdi symbol
gdi shadepattern = pattern1
gdi shadepattern = pattern
gdi textorient = simpl
gdi record = maybe
gdi scatterline_connect_type = stairstep
gdi scatterline_connect_type = stairstep more
gdi xtransform = ln
display "`gdi(xtransform)' `gdi(ytransform)'"
gdi ytransform = log

* Bounds: hi below lo is a reversed axis.
gdi xbounds = 10 0
display "`gdi(xreverse)' `gdi(yreverse)'"
gdi ybounds = 0
gdi ybounds = 1 . 

* Missing coordinates make the subcommand a no-op; other tokens are errors.
gdi arrowfill .
gdi arrowfill .a
gdi arrowfill x
gdi texttangent 1 2

* Recording and drawing switches.
gdi record = no
display "`gdi(record)'"
gdi maybedraw = no
display "`gdi(maybedraw)'"
gdi record = yes
gdi maybedraw = yes

* Dash lengths: at most 18.
gdi linedash =
gdi linedash = 1 1
gdi linedash = 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19
gdi linedash = 1 x

* A font name is one token; a long one is cut to what the register holds.
gdi textfont = Helvetica
gdi textfont = `=300*"a"'

* Unknown subcommands give 199 silently.
gdi frob
gdi
gdi end
