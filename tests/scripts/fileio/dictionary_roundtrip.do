* A dictionary written by outfile reads back with infile: variables, types,
* value-label names, variable labels and values. A dated variable is
* declared a string and comes back as its text.
shell rm -f dictrt_*
set obs 3
generate x = _n
generate byte b = 2 * _n
generate int y = -_n
generate str5 s = "a" + string(_n)
generate d = mdy(1, _n, 2020)
format d %td
generate double averyverylongname = _n / 4
generate long z = 100000 * _n
replace z = . in 2
generate str40 w = "wide text " + string(_n) in 1/2
label define xl 1 "one" 2 "two"
label define averyverylonglabelname 1 "A" 3 "C"
label values x xl
label values z averyverylonglabelname
label values b xl
label variable x "the x"
label variable s `"say "hi""'
label variable d "date"
label variable averyverylongname "long name"
label variable z `"nested `"quotes"'"'
describe
list
outfile using dictrt_a, dictionary
type dictrt_a.dct
drop _all
infile using dictrt_a
describe
list
* A dictionary whose colon has no value-label name, on entries one after
* the other, names no set and does not take the next entry's type.
type infile/colon.dct
drop _all
infile using infile/colon
describe
list
* A text holding a double quote goes in single quotes, so that it reads
* back whole, strings and value labels alike; one holding both quote
* characters cannot be read back, and the dictionary is refused before its
* file is made.
drop _all
label drop _all
set obs 3
generate byte b = _n
generate str12 s = "x"
replace s = `"he said "hi""' in 2
replace s = "it's" in 3
label define bl 1 "one" 2 `"two "quoted""' 3 "it's"
label values b bl
label variable s `"the "s""'
outfile using dictrt_q, dictionary
type dictrt_q.dct
drop _all
infile using dictrt_q
list
describe
replace s = "a" + char(34) + "b" + char(39) + "c" in 1
outfile using dictrt_r, dictionary
confirm new file dictrt_r.dct
outfile using dictrt_r in 2/3, dictionary
label define bl 4 `"a "b'"', add
replace b = 4 in 3
outfile b using dictrt_r, dictionary replace
outfile b using dictrt_r in 1/2, dictionary replace
generate d = 1
format d %tdCCYY!"!'
outfile d using dictrt_r, dictionary replace
label variable b `"ends `"'
outfile b using dictrt_r in 1, dictionary replace
drop _all
infile using dictrt_r
list
* A line feed or carriage return would end the data line early and shift
* every row after it: a string, a strL or a value label holding one is
* refused before anything is written; the rows and labels that hold none
* still read back whole.
drop _all
label drop _all
set obs 2
generate byte k = _n
generate str20 s = "ab" + char(10) + "cd" in 1
replace s = "ef" in 2
outfile using dictrt_n, dictionary replace
confirm new file dictrt_n.dct
replace s = "ab" + char(13) + "cd" in 1
outfile using dictrt_n, dictionary
generate strL l = "gh"
replace l = "one" + char(13) + char(10) + "two" in 2
outfile k l using dictrt_n, dictionary
label define kl 1 "first" 2 "sec`=char(10)'ond"
label values k kl
outfile k using dictrt_n, dictionary
confirm new file dictrt_n.dct
replace l = "gh" in 2
outfile using dictrt_n in 2, dictionary nolabel
drop _all
infile using dictrt_n
list, nolabel
describe
shell rm -f dictrt_*
