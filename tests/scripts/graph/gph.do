* gph: old-style plots, run from a do-file under version 7
program show_ps
    args f
    tempname h
    file open `h' using "`f'", read text
    file read `h' line
    local draw 0
    while r(eof) == 0 {
        if `draw' display as text `"`macval(line)'"'
        if strpos(`"`macval(line)'"', "Sbgfill") & substr(`"`macval(line)'"', 1, 1) != "/" local draw 1
        file read `h' line
    }
    file close `h'
end
gph open
version 7
gph open
local d "`c(tmpdir)'"
tempname fh
tempfile df
file open `fh' using "`df'", write
file write `fh' "version 7" _n "capture gph line 0 0 1 1" _n "display _rc" _n
file write `fh' "gph open" _n "capture gph pen 10" _n "display _rc" _n "capture gph line 0 0 1 1" _n "display _rc" _n
file write `fh' "gph open" _n "capture gph clear 100 100 50 200" _n "display _rc" _n "capture noisily gph open, xsize(30)" _n
file write `fh' "capture noisily gph open, ysize(.4)" _n
file write `fh' "gph open, saving(`d'/p, replace)" _n "gph line 0 0 23063 32000" _n "gph box 100 100 200 300 4" _n
file write `fh' "gph point 5000 16000 300 1" _n "gph pen 2" _n "gph text 1000 16000 0 0 left (x)" _n
file write `fh' "gph vline r c" _n "return list" _n "gph vseg r c r2 c2 in 1/2" _n "display r(N)" _n
file write `fh' "gph vpoint r c, symbol(2)" _n "display r(N)" _n "gph vtext r c s if r < 250" _n "display r(N)" _n
file write `fh' "gph vpoly r c r2 c2" _n "display r(N)" _n "capture gph vseg r c" _n "display _rc" _n "gph close" _n
file close `fh'
* Rows and columns from variables: a missing value skips its point.
input r c r2 c2 str4 s
100 100 300 300 "a"
. . 400 400 "b"
200 300 500 500 "c"
end
do "`df'"
translate "`d'/p.gph" "`d'/p.eps", replace
show_ps "`d'/p.eps"
translate "`d'/p.gph" "`d'/p.pdf", replace
translate "`d'/nosuch.gph" "`d'/p.eps", replace
* The saved graph is still there after it was translated.
confirm file "`d'/p.gph"
capture erase "`d'/p.gph"
capture erase "`d'/p.eps"
capture erase "`d'/p.pdf"
