* What is not a data file is refused for what it is, and the data in
* memory stay: a folder where a file is read or written (r(603)), an
* endless stream given as an XML document, a NUL byte inside a number.
quietly cd "`c(tmpdir)'"
mkdir d.raw
mkdir d.do
mkdir d.dta
mkdir d.xlsx
mkdir d.xml
set obs 2
generate keep = 7
infile x using d.raw, clear
infix x 1-2 using d.raw, clear
insheet using d.raw, clear
do d.do
run d.do
include d.do
type d.do
file open fh using d.do, read
save d.dta, replace
save d
import workbook d.xlsx, clear
import workbook using d.xlsx, clear
xmluse d.xml, clear
* An XML document names its kind in its first element: a stream that
* goes on without one is refused after its first megabyte.
shell ln -s /dev/zero zero.xml
shell ln -s /dev/urandom noise.xml
xmluse zero.xml, clear
xmluse noise.xml, doctype(excel) clear
list
* A NUL byte ends a number or a str# value read by infile: the rest of
* its field is cut, and the read says how many fields were cut.
file open fh using nul.raw, write
file write fh "1 2" _n "3" _char(0) "4" _n "5 6" _n
file close fh
infile a b using nul.raw, clear
list
infile str5 s b using nul.raw, clear
list
infile strL s b using nul.raw, clear
list
