* the extension map: the two built-in entries, a query, one not mapped
transmap query
transmap query .hlp
display "`r(suffix)'"
transmap query xyz
display "`r(suffix)'"
* define, redefine and remove; removing what is not mapped does nothing
transmap define .do .txt
transmap define do log
transmap query do
transmap define .do
transmap query do
transmap define nosuch
transmap frob
* ten entries in use: an eleventh is refused, a redefinition is not
forvalues i = 1/8 {
    quietly transmap define e`i' ovtx
}
transmap define e11 ovtx
transmap define e3 txt
forvalues i = 1/8 {
    quietly transmap define e`i'
}
transmap query
* translator: names are exact, sub-commands checked
translator query foo
translator query results2txt
translator query Graph2png
translator set Graph2png x
translator reset Graph2png
translator rese ovtx2txt
translator
* the text translators' settings box posts each value
translator query ovtx2log
display "`r(lmargin)' `r(logo)' `r(linesize)'"
translator set ovtx2txt user "me"
translator set ovtx2txt lmargin 5x
translator set ovtx2txt lmargin -3
translator query ovtx2txt
translator set ovtx2txt logo maybe
translator set ovtx2txt colour 3
translator set ovtx2txt headertext plain
translator reset ovtx2txt
translator query ovtx2txt
* translate: the translator from the extensions, through the map
translate readme out
translate translate.ovtx out
translate a.xyz b.txt
translate @Results o.txt, translator(Viewer2txt)
translate @Viewer v.txt
* ovtx to text: margin, command numbers, line drawing as plain characters
translate translate.ovtx tr_out.txt, logo(off)
type tr_out.txt
translate translate.ovtx tr_out.txt, logo(off)
translate translate.ovtx tr_out.txt, replace logo(off) lmargin(2)
type tr_out.txt
translate translate.ovtx tr_out.txt, replace lmargin(100)
translate translate.ovtx tr_out.txt, replace logo(maybe)
translate translate.ovtx tr_out.txt, replace bogus
translator set ovtx2txt linesize 20
translate translate.ovtx tr_out.txt, replace
translate translate.ovtx tr_out.txt, replace linesize(60) logo(off) lmargin(0)
translator reset ovtx2txt
* the log translator: no margin, no numbers, no logo
translate translate.ovtx tr_out.log
type tr_out.log
* a mapped extension picks the ovtx translators
copy translate.ovtx tr_src.lst
transmap define lst ovtx
translate tr_src.lst tr_out2.txt, logo(off) cmdnumber(off)
type tr_out2.txt
transmap define lst
* the Results window's scroll-back: its last lines are what was just shown
display "last shown"
translate @Results tr_res.txt, logo(off) cmdnumber(off)
program last_lines
    args f
    tempname h
    file open `h' using "`f'", read text
    file read `h' line
    while r(eof) == 0 {
        local l3 `"`macval(l2)'"'
        local l2 `"`macval(l1)'"'
        local l1 `"`macval(line)'"'
        file read `h' line
    }
    file close `h'
    display `"[`macval(l3)']"' _n `"[`macval(l2)']"' _n `"[`macval(l1)']"'
end
last_lines tr_res.txt
translate @Results tr_res.ps, linesize(60)
translate @Results tr_res.ps, lmargin(9)
translate @Results tr_res.ps
erase tr_res.txt
erase tr_res.ps
erase tr_out.txt
erase tr_out.log
erase tr_out2.txt
erase tr_src.lst
