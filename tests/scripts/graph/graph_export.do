* graph export: the current graph as PostScript or EPS, the same files as
* translate writes
program show_box
    args f
    tempname h
    file open `h' using "`f'", read text
    file read `h' line
    while r(eof) == 0 {
        if substr(`"`macval(line)'"', 1, 2) == "%!" | substr(`"`macval(line)'"', 1, 14) == "%%BoundingBox:" {
            display as text `"`macval(line)'"'
        }
        file read `h' line
    }
    file close `h'
end
local d "`c(tmpdir)'"
* no graph yet
graph export "`d'/none.eps", as(eps)
set obs 20
generate x = _n
generate y = mod(_n * 7, 11)
gr7 y x
graph export "`d'/g.ps", as(ps)
show_box "`d'/g.ps"
translate @Graph "`d'/t.ps", translator(Graph2ps)
checksum "`d'/g.ps"
local a = r(checksum)
checksum "`d'/t.ps"
display r(checksum) == `a'
graph export "`d'/g.eps", as(eps) preview(off)
show_box "`d'/g.eps"
translate @Graph "`d'/t.eps", translator(Graph2eps)
checksum "`d'/g.eps"
local a = r(checksum)
checksum "`d'/t.eps"
display r(checksum) == `a'
* a preview needs the graph's window
graph export "`d'/g.eps", as(eps) preview(on) replace
* the file's name need not end as the format does
graph export "`d'/g.out", as(eps)
show_box "`d'/g.out"
* an existing file needs replace; refusals keep it as it was
checksum "`d'/g.ps"
local a = r(checksum)
graph export "`d'/g.ps", as(ps)
graph export "`d'/g.ps", as(ps) replace
graph export "`d'/g.ps", as(pdf) replace
graph export "`d'/g.ps", replace
graph export "`d'/g.ps", as(ps) preview(on) replace
graph export "`d'/g.eps", as(eps) preview(maybe) replace
graph export "`d'/g.ps", as(ps) frob
graph export `d'/g.ps extra, as(ps)
checksum "`d'/g.ps"
display r(checksum) == `a'
* a name holding a dollar sign and a double quote
graph export `"`d'/q\$"x.ps"', as(ps)
graph export `"`d'/q\$"x.ps"', as(ps)
graph export `"`d'/q\$"x.ps"', as(ps) replace
erase `"`d'/q\$"x.ps"'
graph export
graph export , as(ps)
graph save g "`d'/g.gph"
graph use "`d'/g.gph"
graph
* a SEM diagram is a graph like the others
gdi init 6 4 255 255 255, sem name(d)
gdi linergb = 0 0 128
gdi penchange
gdi moveto 100 100
gdi lineto 2000 1500
gdi rectangle 300 300 600 400
gdi end
graph export "`d'/sem.eps", as(eps) preview(off) replace
show_box "`d'/sem.eps"
translate @Graph "`d'/semt.eps", translator(Graph2eps) replace
checksum "`d'/sem.eps"
local a = r(checksum)
checksum "`d'/semt.eps"
display r(checksum) == `a'
foreach f in g.ps t.ps g.eps t.eps g.out sem.eps semt.eps {
    erase "`d'/`f'"
}
