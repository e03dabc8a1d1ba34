* translate: a drawn graph to EPS and PostScript, read back line by line
program show_ps
    args f
    tempname h
    file open `h' using "`f'", read text
    file read `h' line
    local n 0
    local draw 0
    while r(eof) == 0 {
        local ++n
        if `n' <= 5 | `draw' display as text `"`macval(line)'"'
        if strpos(`"`macval(line)'"', "Sbgfill") & substr(`"`macval(line)'"', 1, 1) != "/" local draw 1
        file read `h' line
    }
    file close `h'
end
local d "`c(tmpdir)'"

* A line, a filled polygon, a rectangle given corner last, a marker, a text.
gdi init 6 4 255 255 255
gdi moveto 100 100
gdi moveto . 5 more words
gdi lineto 200 100
gdi shadepattern = pattern10
gdi shadechange
gdi polybegin
gdi moveto 300 300
gdi lineto 400 300
gdi polyend
gdi rectangle 300 50 100 200
gdi symbol = x
gdi symbolsize = 10
gdi point 50 50
gdi text 100 200 a(b)\c {c |}
gdi text 1 2
gdi pieslice 1000 1000 500 -180 180
gdi pieslice 1000 1000 500 0 90
gdi oval 100 100 300 200
gdi end
translate @Graph "`d'/g.eps"
show_ps "`d'/g.eps"

* The target is kept unless replace is given; the name picks the format.
translate @Graph "`d'/g.eps"
translate @Graph "`d'/g.eps", replace
translate @Graph "`d'/g.ps", replace
show_ps "`d'/g.ps"
translate @Graph "`d'/g"
translate @Graph "`d'/g.xyz"
translate @Graph "`d'/g.out", translator(Results2txt)
translate @Graph "`d'/g.out", translator(Graph2eps) replace
translate @Graph "`d'/g.eps", replace frob
translate @Graph

* Images and PDF documents: the size asked for, one side keeping the
* proportions, or the graph's size at the copy resolution.
program png_size
    args f
    tempname h
    file open `h' using "`f'", read binary
    file set `h' byteorder 1
    file seek `h' 16
    file read `h' %4bu w
    file read `h' %4bu hh
    file close `h'
    display "`f': " w " x " hh
end
translate @Graph "`d'/g.png", height(400)
png_size "`d'/g.png"
translate @Graph "`d'/g.png", width(300) replace
png_size "`d'/g.png"
translate @Graph "`d'/g.png", width(50) height(70) replace
png_size "`d'/g.png"
translate @Graph "`d'/g.png", replace
png_size "`d'/g.png"
translate @Graph "`d'/g.pdf"
tempname h
file open `h' using "`d'/g.pdf", read text
file read `h' line
file close `h'
display substr(`"`line'"', 1, 5)
translate @Graph "`d'/g.pdf", width(300) replace
capture erase "`d'/g.eps"
capture erase "`d'/g.ps"
capture erase "`d'/g.out"
capture erase "`d'/g.png"
capture erase "`d'/g.pdf"

* Serset plots: markers and values at the points of a serset.
drop _all
input x y
1 2
2 4
3 6
end
serset create x y
gdi init 6 4 255 255 255
gdi symbol = x
gdi symbolsize = 10
gdi scatter 0 1 2
gdi scattervalue 0 1 2 9
gdi scattervalue 0 1 2 1 x
gdi scattervalue 0 1 2 1 %5.1f
gdi scatterline 0 1 2
gdi end
translate @Graph "`d'/s.eps", replace
show_ps "`d'/s.eps"
capture erase "`d'/s.eps"
serset clear
