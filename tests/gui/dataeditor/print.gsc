# The Data Editor prints its grid: the columns' names on every page and
# the cells as the grid shows them, the rows going on over the pages; the
# filter's rows only.
type set more off
key Return
type set obs 90
key Return
type generate row = _n
key Return
type generate str8 name = "n" + string(_n)
key Return
type browse if row != 2
key Return
wait
panel g.pdf
menu printDocument
click main/commandView
type shell pdfinfo g.pdf | grep Pages | tr -s " " > g.txt
key Return
type shell pdftotext -layout g.pdf - | grep -c "row *name" >> g.txt
key Return
type shell pdftotext -layout g.pdf - | grep -E "^ *(1|3|89|90) +(1|3|89|90) +n" | tr -s " " >> g.txt
key Return
type shell pdftotext -layout g.pdf - | grep -c " n2$" >> g.txt
key Return
wait
type type g.txt
key Return
wait
show main/winInfoView
# Columns too wide for one page go down every row page a block at a time.
type drop _all
key Return
type set obs 40
key Return
type forvalues i = 1/5 {
key Return
type generate str20 s`i' = "c`i'r" + string(_n)
key Return
type }
key Return
type browse
key Return
wait
panel w.pdf
menu printDocument
click main/commandView
type shell pdfinfo w.pdf | grep Pages | tr -s " " > w.txt
key Return
type shell pdftotext -layout w.pdf - | grep -E "^ *s[1-5]| c.r(1|40)( |$)" | tr -s " " >> w.txt
key Return
wait
type type w.txt
key Return
wait
show main/winInfoView
