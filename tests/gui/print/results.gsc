# File > Print Results answered by a PDF: the Results' lines, the command
# numbers in the margin and "Page N of M" at the foot of every page (the
# user's name and the date, which differ from machine to machine, are
# left out of what is shown).
type set more off
key Return
wait
type set obs 70
key Return
wait
type generate row = _n
key Return
wait
type list row, clean noobs
key Return
wait
panel r.pdf
menu printResults
type shell pdftotext -layout r.pdf - | grep -e " 1$" -e " 70$" -e "list row" -e "Page" | sed -e "s/^.*Page/Page/" > r.txt
key Return
wait
type type r.txt
key Return
wait
# A cancelled panel prints nothing.
type erase r.pdf
key Return
wait
panel cancel
menu printResults
type confirm file r.pdf
key Return
wait
show main/winInfoView
# A PDF in a folder that is not there is refused with the print's error,
# and nothing is written.
panel nosuch/r.pdf
answer 0
menu printResults
alerts
type confirm file nosuch/r.pdf
key Return
wait
show main/winInfoView
