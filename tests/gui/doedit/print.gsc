# A script printed to PDF: its lines in pages with their numbers, the
# header with the file's name (the date and time beside it differ from run
# to run and are left out) and "Page N of M" when headers and footers are
# on; the PDF's title is the name without its extension.
type set more off
key Return
wait
type shell seq 1 100 | sed -e "s/^/display /" > t.do
key Return
wait
type doedit t.do
key Return
wait
prefs dofileEditorPrintHeaderAndFooter 1
panel t.pdf
menu printDocument
# A selection prints from its first line to its end, on one page.
select DoEdit/textView 30:0 32:0
panel s.pdf
menu printDocument
# Without headers and footers the pages carry neither.
prefs dofileEditorPrintHeaderAndFooter 0
select DoEdit/textView 1:0 1:0
panel n.pdf
menu printDocument
# A cancelled panel prints nothing; a PDF in a folder that is not there is
# refused with the print's error.
panel cancel
menu printDocument
panel nosuch/t.pdf
answer 0
menu printDocument
alerts
click main/commandView
type shell pdftotext -layout t.pdf - | grep -e "display 1$" -e "display 100$" -e "t.do" -e "Page" | tr -d "\f" | sed -e "s/t.do .*/t.do/" -e "s/^ *//" > p.txt
key Return
wait
type shell pdfinfo t.pdf | grep -e "^Title" -e "^Pages" >> p.txt
key Return
wait
type shell pdftotext -layout s.pdf - | tr -d "\f" | grep -v "^$" | sed -e "s/t.do .*/t.do/" -e "s/^ *//" >> p.txt
key Return
wait
type shell pdftotext -layout n.pdf - | grep -c -e "t.do" -e "Page" >> p.txt
key Return
wait
type type p.txt
key Return
wait
type confirm file nosuch/t.pdf
key Return
wait
show main/winInfoView
