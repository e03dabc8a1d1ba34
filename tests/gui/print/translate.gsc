# With the desktop, a text log translated to a PDF prints through the print
# view: its lines are in the PDF; a destination in a folder that is not
# there is the print's error -37 and writes nothing; an existing file is
# kept unless replace is given. The Results print the same way.
type log using t.log, text
key Return
wait
type display "hello from the log"
key Return
wait
type log close
key Return
wait
type translate t.log t.pdf
key Return
wait
type shell pdftotext t.pdf - | grep hello
key Return
wait
type translate t.log t.pdf
key Return
wait
type translate t.log nosuch/t.pdf
key Return
wait
type translate t.log t.pdf, replace
key Return
wait
type translate nothere.log x.pdf
key Return
wait
show main/winInfoView
# The Results go the same way.
type translate @Results r.pdf
key Return
wait
type shell pdftotext r.pdf - | grep -c "hello from the log"
key Return
wait
type translate @Results nosuch/r.pdf
key Return
wait
show main/winInfoView
