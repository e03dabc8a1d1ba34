* the printer translators: the PostScript settings under their own records
translator query ovtx2prn
display "`r(margin)' `r(fontsize)' `r(scheme)'"
translator set ovtx2pdf fontsize 12
translator query ovtx2prn
display "`r(fontsize)'"
translator set ovtx2prn fontsize 73
translator set ovtx2prn lmargin 1.5
* log2prn takes a scheme although its box shows none
translator set log2prn scheme color
translator query log2pdf
translator set txt2prn cust1_link_bold on
* a reset keeps the windows' page size, not the files'
translator set Viewer2prn pagesize legal
translator set ovtx2prn pagesize legal
translator reset Viewer2prn
translator reset ovtx2prn
translator query Viewer2prn
display "`r(pagesize)' `r(pageheight)'"
translator query ovtx2prn
display "`r(pagesize)' `r(fontsize)'"
* translate to PDF: the document, its checks, an existing target kept
program first_line
    args f
    file open fh using `f', read text
    file read fh line
    display substr(`"`macval(line)'"', 1, 5)
    file close fh
end
translate translate.ovtx tr_prn.pdf
first_line tr_prn.pdf
translate translate.ovtx tr_prn.pdf
translate translate.ovtx tr_prn.pdf, replace scheme(custom1) fontsize(0)
translate translate.ovtx tr_prn.pdf, replace scheme(bogus)
translate translate.ovtx tr_prn.pdf, replace pagesize(a4) lmargin(9)
translate translate.ovtx tr_prn.pdf, replace translator(ovtx2prn) scheme(color) header(off) logo(off)
first_line tr_prn.pdf
copy translate.ovtx tr_prn.log, replace
translate tr_prn.log tr_prn2.pdf
first_line tr_prn2.pdf
* pages: the page size and the font size set how many
program pdf_pages
    args f
    trelm: fh = fopen(`"`f'"', "r"); s = fread(fh, 10000000); fclose(fh); t = substr(s, strpos(s, "/MediaBox"), 40); substr(t, 1, strpos(t, "]")); (strlen(s) - strlen(subinstr(s, "/Type /Page %", ""))) / 13
end
tempname fh
file open `fh' using tr_long.ovtx, write replace
file write `fh' "{ovtx}" _n
forvalues i = 1/30 {
    file write `fh' "{com}. display `i'" _n "{res}`i'" _n "{txt}{hline 20}" _n _n
}
file close `fh'
translate tr_long.ovtx tr_prn.pdf, replace
pdf_pages tr_prn.pdf
translate tr_long.ovtx tr_prn.pdf, replace pagesize(a4) fontsize(20)
pdf_pages tr_prn.pdf
* the printed pages carry the logo, drawn (its registered sign is the
* one text set in the proportional face) unless logo(off)
program pdf_logo
    args f
    trelm: fh = fopen(`"`f'"', "r"); s = fread(fh, 10000000); fclose(fh); strpos(s, "DejaVuSans" + char(10)) > 0
end
translate tr_long.ovtx tr_prn.pdf, replace
pdf_logo tr_prn.pdf
translate tr_long.ovtx tr_prn.pdf, replace logo(off)
pdf_logo tr_prn.pdf
erase tr_long.ovtx
* the Results window to PDF reports nothing; the Viewer is not open
translate @Results tr_res.pdf
first_line tr_res.pdf
translate @Viewer tr_v.pdf
erase tr_prn.pdf
erase tr_prn2.pdf
erase tr_prn.log
erase tr_res.pdf
