* What old-style plots put into the exports: SVG strokes as wide as the
* scheme's pens and never thinner than 0.3 point, and every mark on the page
local d "`c(tmpdir)'"
set obs 200
generate x = _n
generate y = mod(_n * 37, 200) / 200
* the stroke widths of an SVG file, each once
program svg_widths
    args f
    tempname h
    file open `h' using "`f'", read text
    local seen
    file read `h' line
    while r(eof) == 0 {
        if regexm(`"`macval(line)'"', "stroke-width:([0-9.]+)") {
            local w = regexs(1)
            if !`: list w in seen' local seen `seen' `w'
        }
        file read `h' line
    }
    file close `h'
    display "stroke widths: `seen'"
end
* EPS: the bounding box, the highest point a line reaches and the lowest a
* descender may reach (a quarter of the text's size below its baseline),
* in points
program eps_reach
    args f
    tempname h
    file open `h' using "`f'", read text
    local top 0
    local low 1000000
    file read `h' line
    while r(eof) == 0 {
        local t `"`macval(line)'"'
        if regexm(`"`t'"', "^/yratio ([0-9.]+) def") local yr = real(regexs(1))
        if regexm(`"`t'"', "^%%BoundingBox:") display `"`t'"'
        if word(`"`t'"', -1) == "Sln" {
            tokenize `"`t'"'
            local top = max(`top', `2', `4')
        }
        if regexm(`"`t'"', "^[0-9]+ ([0-9-]+) [0-9.-]+ ([0-9]+) \(.*\) Stxt[lcr]$") {
            local low = min(`low', real(regexs(1)) - real(regexs(2)) / 4)
        }
        file read `h' line
    }
    file close `h'
    display "lines up to " %5.1f `top' * `yr' " pt, descenders down to " %4.1f `low' * `yr' " pt"
end
* SVG: the viewBox's height, the highest point a line reaches and the
* lowest a descender may reach, in viewBox units (y grows downwards)
program svg_reach
    args f
    tempname h
    file open `h' using "`f'", read text
    local top 1000000
    local low -1000000
    file read `h' line
    while r(eof) == 0 {
        local t `"`macval(line)'"'
        if regexm(`"`t'"', `"viewBox="0 0 [0-9]+ ([0-9]+)""') local H = regexs(1)
        if regexm(`"`t'"', `"<line x1="[0-9.-]+" y1="([0-9.-]+)" x2="[0-9.-]+" y2="([0-9.-]+)""') {
            local top = min(`top', real(regexs(1)), real(regexs(2)))
        }
        if regexm(`"`t'"', `"<text x="[0-9.-]+" y="([0-9.-]+)" style="[^"]*font-size:([0-9.]+)px"') {
            local low = max(`low', real(regexs(1)) + real(regexs(2)) / 4)
        }
        file read `h' line
    }
    file close `h'
    display "height `H': lines up to " %6.1f `top' ", descenders down to " %6.1f `low'
end
* A histogram whose normal curve peaks above the tallest bar: the curve is
* cut at the frame's top, and the title's descenders stay on the page.
gr7 y, normal bin(10) title("gjpqy")
translate @Graph "`d'/h.eps", replace
eps_reach "`d'/h.eps"
translate @Graph "`d'/h.svg", replace
svg_reach "`d'/h.svg"
svg_widths "`d'/h.svg"
* A scatter: its axes in pen 1 and its markers in pen 2 take the widths of
* the scheme's pens, in points.
gr7 y x
translate @Graph "`d'/s.svg", replace
svg_widths "`d'/s.svg"
translate @Graph "`d'/s.svg", replace pen1_thick(9) pen2_thick(7)
svg_widths "`d'/s.svg"
* A drawing of gph's own: lines and boxes.
tempname fh
file open `fh' using "`d'/mk.do", write replace
file write `fh' "version 7" _n "gph open, saving(`d'/small, replace)" _n "gph pen 2" _n
file write `fh' "gph line 0 0 23063 32000" _n "gph box 5000 5000 10000 12000 2" _n "gph close" _n
file close `fh'
quietly do "`d'/mk.do"
translate "`d'/small.gph" "`d'/small.svg", replace
svg_widths "`d'/small.svg"
erase "`d'/h.eps"
erase "`d'/h.svg"
erase "`d'/s.svg"
erase "`d'/small.svg"
erase "`d'/small.gph"
erase "`d'/mk.do"
