* Texts along lines and curves: where they go and how they align, read back
* from an EPS file (left, centred or right; the start moved off the baseline).
program show_ps
    args f
    tempname h
    file open `h' using "`f'", read text
    file read `h' line
    local draw 0
    while r(eof) == 0 {
        * Braces shown as < and > so that display does not read them as markup.
        local shown = subinstr(subinstr(`"`macval(line)'"', "{", "<", .), "}", ">", .)
        if `draw' & substr(`"`macval(line)'"', 1, 1) != "/" display as text `"`macval(shown)'"'
        if strpos(`"`macval(line)'"', "Sbgfill") & substr(`"`macval(line)'"', 1, 1) != "/" local draw 1
        file read `h' line
    }
    file close `h'
end
gdi init 6 4 255 255 255
gdi texthalign = left
gdi textvalign = baseline
gdi textchange
gdi linetext 0 0 1000 1000 0.5 0 simple
gdi textorient = right
gdi linetext 0 0 1000 1000 0.5 100 right
gdi texttangent 1
gdi linetext 0 0 1000 1000 0.5 100 tangent
gdi linetext 1000 0 0 0 0.5 0 back
gdi texttangent 0
gdi textorient = left
gdi linetext 0 0 0 1000 0.5 100 vertical
gdi curvetext 0 0 0 1000 1000 1000 1000 0 0.5 0 curve
gdi text 0 0 after
* Markup text is drawn run by run; with graphexttext off it is plain text,
* braces and all.
gdi exttext 10 20 {bf:x}y
set graphexttext off
gdi exttext 10 20 {bf:x}y
set graphexttext on
gdi end
local f "`c(tmpdir)'/lt.eps"
translate @Graph "`f'", replace
show_ps "`f'"
capture erase "`f'"
