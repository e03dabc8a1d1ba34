* ovtx to PostScript: the document's frame, the page set-up, command
* numbers, escapes, Latin-1 in octal, box glyphs, bold and underline
translate translate_ps.ovtx tr_ps.ps
program show_ps
    file open fh using tr_ps.ps, read text
    file read fh line
    local n 0
    while r(eof) == 0 {
        local ++n
        local l `"`macval(line)'"'
        if substr(`"`macval(l)'"', 1, 5) == "reg (" {
            display substr(`"`macval(l)'"', 1, 5) " ... " substr(`"`macval(l)'"', -13, .)
        }
        else if `n' <= 4 | strpos(`"`macval(l)'"', "%%") == 1 | strpos(`"`macval(l)'"', "line sub moveto") | strpos(`"`macval(l)'"', "nextline") & substr(`"`macval(l)'"', 1, 1) != char(9) | strpos(`"`macval(l)'"', "showpage") | strpos(`"`macval(l)'"', "setrgbcolor") {
            display `"`macval(l)'"'
        }
        file read fh line
    }
    file close fh
end
show_ps
* options change only the working copy: no logo, no header, colour scheme
translate translate_ps.ovtx tr_ps.ps, replace logo(off) header(off) scheme(color)
show_ps
translator query ovtx2ps
display "`r(logo)' `r(scheme)'"
* refused before anything is written
translate translate_ps.ovtx tr_ps.ps, replace fontsize(0)
translate translate_ps.ovtx tr_ps.ps, replace rmargin(8)
translate translate_ps.ovtx tr_ps.ps, replace pagesize(a4) rmargin(7.27)
translate translate_ps.ovtx tr_ps.ps, replace scheme(col)
translate translate_ps.ovtx tr_ps.ps, replace pagesize(tabloid)
* a plain text file: its text escaped, its command lines numbered
translate translate_ps_plain.txt tr_ps.ps, replace scheme(color)
translate translate_ps_plain.txt tr_ps.ps, replace header(off) logo(off)
show_ps
* the settings
translator set ovtx2ps cust1_link_color 0 0 128
display "[`r(cust1_link_color)']"
translator query ovtx2ps
display "[`r(cust1_link_color)']"
translator set ovtx2ps cust1_link_color 0 0 256
translator set ovtx2ps cust1_link_color 0 -1 5
translator set ovtx2ps cust1_link_color 0 0
translator set ovtx2ps cust2_error_color 1 x 3
translator query ovtx2ps
display "[`r(cust1_link_color)'] [`r(cust2_error_color)']"
translator set ovtx2ps scheme col
translator set ovtx2ps scheme COLOR
translator set ovtx2ps lmargin 21
translator set ovtx2ps lmargin 0
translator set ovtx2ps fontsize 73
translator set ovtx2ps pagesize a4
translator set ovtx2ps pagesize custom
translator set ovtx2ps pagewidth 9
translator set txt2ps pagewidth 9
translator set log2ps scheme color
translator set ovtx2ps cust1_link_underline off
translator query ovtx2ps
translator reset ovtx2ps
translator reset log2ps
translator query log2ps
erase tr_ps.ps
