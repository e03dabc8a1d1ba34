* One-way frequency tables: counts, percents, results and matrices.
set obs 3
generate x = 1
replace x = 2 in 3
tabulate x
display r(N) " " r(r) " " _result(1) " " _result(2)
ta x, matcell(f) matrow(v)
display el(f,1,1) " " el(f,2,1) " " el(v,1,1) " " el(v,2,1)
* if and in restrict the observations; nofreq only posts.
tabulate x if x > 1
tabulate x in 1/2, nofreq
display r(N) " " r(r)
* Missing values form rows only with missing, each code its own row after
* the numbers, . before .a.
drop _all
set obs 6
generate y = _n
replace y = . in 2
replace y = .a in 3
replace y = -0 in 4
replace y = 0 in 5
tabulate y
tabulate y, missing
* Rows in descending order of frequency, ties by value.
drop _all
set obs 17
generate z = 3
replace z = 1 in 1/5
replace z = 2 in 6/12
tabulate z, sort
tabulate z
* Value labels, and their codes under nolabel.
label define yn 1 "no" 2 "yes, certainly, without any doubt at all"
label values z yn
tabulate z
tabulate z, nolabel
* A long variable label wraps; Freq. stands on its last line.
label variable z "the answer that each respondent gave to the question"
tabulate z, nolabel
* String values, sorted bytewise; an empty string is missing.
drop _all
input str8 s
"pear"
"apple"
"Zebra"
"apple"
""
end
tabulate s
tabulate s, missing
* A total of 1,000 or more prints every count with separators.
drop _all
set obs 1200
generate g = _n > 3
tabulate g
* Bars: the largest frequency past 65 - H stars is cut to exactly that.
tabulate g, plot
drop _all
set obs 5
generate p = 1
replace p = 2 in 4/5
tabulate p, plot
* Long strings: the widest value sets the column, up to 40; longer ones are
* cut with "..".
drop _all
set obs 3
generate strL s = "a value of a long string that runs past forty columns"
replace s = "b" in 2
tabulate s, sort
* Time-series operators tabulate the operated values.
drop _all
set obs 4
generate t = _n
generate x = 2 * _n
char _dta[_TStvar] t
sort t
tabulate L.x
tabulate D.x, missing
