* the graph translators' settings: one record per output, shared by the
* gph and Graph names
translator query Graph2prn
translator query gph2eps
translator query Graph2pdf
translator query gph2svg
display "`r(scheme)' `r(nbsp)' `r(fontfacemono)'"
translator set Graph2prn fontface anything
translator set gph2pdf fontface anything
translator set Graph2prn xsize 0.4
translator set Graph2eps lmargin 1
translator set Graph2ps preview on
translator set Graph2svg usegphsize on
translator set Graph2ps pagewidth 9
translator set Graph2ps pagesize custom
translator set gph2ps pagewidth 9
translator set Graph2eps orientation landscape
translator set Graph2eps orientation Landscape
translator set Graph2pdf resx 5x
translator set Graph2svg scheme custom9
translator set Graph2eps fontface "Times"
translator set Graph2eps fontface "default"
translator query Graph2ps
display "`r(pagesize)' `r(pagewidth)' `r(fontface)'"
translator reset Graph2ps
translator reset Graph2eps
translator query gph2ps
display "`r(pagesize)' `r(pagewidth)' `r(orientation)'"
* a graph to read back from the files written
local d "`c(tmpdir)'"
program show_lines
    args f pat
    tempname h
    file open `h' using "`f'", read text
    file read `h' line
    while r(eof) == 0 {
        if strpos(`"`macval(line)'"', "`pat'") display `"`macval(line)'"'
        file read `h' line
    }
    file close `h'
end
program show_media
    args f
    trelm: fh = fopen(`"`f'"', "r"); s = fread(fh, 1000000); fclose(fh); t = substr(s, strpos(s, "/MediaBox"), 40); substr(t, 1, strpos(t, "]"))
end
gdi init 6 4 255 255 255, usepens
gdi line 0 0 23063 32000
gdi symbol = circle
gdi symbolsize = 100
gdi point 5000 5000
gdi end
* PostScript and EPS: sizes turn the graph's own size off; the page words
translate @Graph "`d'/g.eps", replace xsize(3)
show_lines "`d'/g.eps" BoundingBox:
translate @Graph "`d'/g.eps", replace orientation(Landscape) preview(on)
show_lines "`d'/g.eps" BoundingBox:
translate @Graph "`d'/g.ps", replace pagesize(a4) orientation(p) logo(off) fontface(Courier)
translate @Graph "`d'/g.ps", replace orientation(sideways)
translate @Graph "`d'/g.ps", replace preview(on)
translate @Graph "`d'/g.ps", replace pagesize(tabloid)
translate @Graph "`d'/g.eps", replace scheme(nope)
translate @Graph "`d'/g.eps", replace symmag_all(x)
translate @Graph "`d'/g.eps", replace cmyk(maybe)
* SVG: the pens, and the symbol sizes scaled by the overall one
translate @Graph "`d'/g.svg", replace pen1_color(1 2 3) pen1_thick(5)
show_lines "`d'/g.svg" <line
translate @Graph "`d'/g.svg", replace scheme(whitebg)
show_lines "`d'/g.svg" <circle
translate @Graph "`d'/g.svg", replace scheme(whitebg) symmag_all(200)
show_lines "`d'/g.svg" <circle
translate @Graph "`d'/g.svg", replace scheme(whitebg) symmag_all(200) symmag_O(50)
show_lines "`d'/g.svg" <circle
translate @Graph "`d'/g.svg", replace symmag_o(50) fontface(Courier) fontfacemono("Free Mono")
translate @Graph "`d'/g.svg", replace pen3_thick(10)
translate @Graph "`d'/g.svg", replace background_color(1 2)
* PDF: its sizes; a face is accepted and changes nothing
translate @Graph "`d'/g.pdf", replace xsize(2) ysize(1) fontface(anything)
show_media "`d'/g.pdf"
translate @Graph "`d'/g.pdf", replace logo(on)
translate @Graph "`d'/g.pdf", replace resx(3.5)
* printing to a file: a letter page, reported by nothing; gph2prn prints
* the file's own graph, not the one drawn last (the same document as the
* file's graph printed from its window)
translate @Graph "`d'/p.pdf", translator(Graph2prn) replace xsize(5) ysize(3) fittopage(off)
show_media "`d'/p.pdf"
translate @Graph "`d'/p.pdf", translator(Graph2prn) replace resx(3)
program pdf_same
    args f g
    trelm: fh = fopen(`"`f'"', "r"); s = fread(fh, 10000000); fclose(fh); fh = fopen(`"`g'"', "r"); t = fread(fh, 10000000); fclose(fh); strlen(s) == strlen(t)
end
tempname fh
file open `fh' using "`d'/mk.do", write replace
file write `fh' "version 7" _n "gph open, saving(`d'/small, replace) xsize(3) ysize(2)" _n
file write `fh' "gph line 0 0 23063 32000" _n "gph close" _n
file close `fh'
quietly do "`d'/mk.do"
translate @Graph "`d'/p1.pdf", translator(Graph2prn) replace
gdi init 6 4 255 255 255
gdi line 0 0 23063 32000
gdi end
translate "`d'/small.gph" "`d'/p2.pdf", translator(gph2prn) replace
pdf_same "`d'/p1.pdf" "`d'/p2.pdf"
translate @Graph "`d'/p3.pdf", translator(Graph2prn) replace
pdf_same "`d'/p2.pdf" "`d'/p3.pdf"
translate "`d'/small.gph" "`d'/p2.pdf", translator(gph2prn)
* a PDF copy needs a file
translate @Graph __PRINT, translator(Graph2pdf)
* magnifications: the PostScript and PDF pages and the images grow with
* the overall and the side's percentages; images take the copy resolution
translate @Graph "`d'/g.eps", replace mag(50) xmag(300)
show_lines "`d'/g.eps" BoundingBox:
translate @Graph "`d'/g.pdf", replace mag(50) ymag(200)
show_media "`d'/g.pdf"
program show_gif_size
    args f
    tempname h
    file open `h' using "`f'", read binary
    file seek `h' 6
    file read `h' %2bu w
    file read `h' %2bu ht
    file close `h'
    display w " x " ht
end
translate @Graph "`d'/g.gif", replace
show_gif_size "`d'/g.gif"
translator set Graph2pdf resx 50
translator set Graph2pdf resy 25
translator set Graph2pdf xmag 200
translate @Graph "`d'/g.gif", replace
show_gif_size "`d'/g.gif"
translator set Graph2pdf mag 50
translate @Graph "`d'/g.gif", replace
show_gif_size "`d'/g.gif"
translator reset Graph2pdf
* the printed page carries the logo (its registered sign brings the one
* font this graph without text needs) unless logo(off)
program pdf_has
    args f pat
    trelm: fh = fopen(`"`f'"', "r"); s = fread(fh, 10000000); fclose(fh); strpos(s, `"`pat'"') > 0
end
translate @Graph "`d'/p.pdf", translator(Graph2prn) replace
pdf_has "`d'/p.pdf" FontFile
translate @Graph "`d'/p.pdf", translator(Graph2prn) replace logo(off)
pdf_has "`d'/p.pdf" FontFile
* a pen number takes effect when the pen is changed, in every output
gdi init 6 4 255 255 255, usepens
gdi pen = 3
gdi line 0 0 23063 32000
gdi penchange
gdi line 0 0 3000 3000
gdi end
translate @Graph "`d'/g.svg", replace scheme(whitebg)
show_lines "`d'/g.svg" <line
