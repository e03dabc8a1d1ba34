* The first session of README.md, as a new user types it in the top folder
* of the source tree. It runs in the scratch folder, given the example data
* where the source tree holds them.
local top "`c(tmpdir)'"
mkdir "`top'/tests"
mkdir "`top'/tests/fixtures"
mkdir "`top'/tests/fixtures/readme"
copy ../../fixtures/readme/harvest.csv "`top'/tests/fixtures/readme/harvest.csv"
cd "`top'"
* The session.
insheet using tests/fixtures/readme/harvest.csv, comma clear
describe
summarize
_regress yield rain fert
tabulate soil fert
gr7 yield rain
translate @Graph harvest.png
* The image is a PNG (its first four bytes 0x89 "PNG") of the graph's size.
tempname h
file open `h' using harvest.png, read binary
file set `h' byteorder 1
file read `h' %4bu magic
file seek `h' 16
file read `h' %4bu w
file read `h' %4bu ht
file close `h'
display (magic == 2303741511) " " w " x " ht
