* text in the symbol face reaches an exported file as Unicode: the Greek
* capitals as Greek letters, and the signs the entities write as the
* ordinary signs
program show_symbol_text
    args f
    tempname h
    file open `h' using "`f'", read text
    file read `h' line
    while r(eof) == 0 {
        if regexm(`"`macval(line)'"', "'Symbol'.*>([^<]*)</") display regexs(1) "  " ustrtohex(regexs(1))
        file read `h' line
    }
    file close `h'
end
local d "`c(tmpdir)'"
set mapsymbols on
set graphexttext on
gdi init 6 4 255 255 255
gdi exttext 0.5 0.5 {&Delta}{&Omega}{&reg}{&copy}{&trade}
gdi end
translate @Graph "`d'/sym.svg", replace
show_symbol_text "`d'/sym.svg"
* within other text the symbol run is a span of its own
gdi init 6 4 255 255 255
gdi exttext 0.5 0.5 a{&Delta}b{&Omega}
gdi end
translate @Graph "`d'/sym.svg", replace
show_symbol_text "`d'/sym.svg"
erase "`d'/sym.svg"
set mapsymbols off
set graphexttext off
