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
