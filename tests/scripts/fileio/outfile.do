* outfile writes values padded to their display formats, two blanks apart
shell rm -f outfile_*
set obs 3
gen x = 3
replace x = . in 2
replace x = 1 in 1
gen str10 s = "abc"
outfile x using outfile_a
type outfile_a.raw
outfile using outfile_a, replace
type outfile_a.raw
* strings right-justified, justified by their formats, or unquoted
outfile s using outfile_a, replace rjs
type outfile_a.raw
format s %-10s
outfile s using outfile_a, replace fjs noquote
type outfile_a.raw
format s %10s
outfile s using outfile_a, replace fjs
type outfile_a.raw
* comma-separated: a missing number is left out unless missing is given
outfile using outfile_a, comma replace
type outfile_a.raw
outfile using outfile_a, comma missing replace
type outfile_a.raw
outfile x using outfile_a if x < ., comma replace
type outfile_a.raw
* labelled values are written as their labels, in quotes
label define yn 1 "yes" 3 "no"
label values x yn
outfile x using outfile_a, replace
type outfile_a.raw
outfile x using outfile_a, replace nolabel
type outfile_a.raw
label values x
* a wide observation is broken into lines unless wide is given
gen double a1 = 123456789.25
format a1 %20.2f
gen double a2 = a1
gen double a3 = a1
gen double a4 = a1
format a2 a3 a4 %20.2f
outfile a1-a4 using outfile_a in 1, replace
type outfile_a.raw
outfile a1-a4 using outfile_a in 1, replace wide
type outfile_a.raw
outfile a1-a4 using outfile_a in 1, replace comma
type outfile_a.raw
drop a1-a4
* strings run together, one observation a line
gen str2 t = "yz"
replace t = "" in 2
outfile s t using outfile_b, runtogether
type outfile_b.raw
outfile x s using outfile_c, runtogether
shell ls outfile_c.raw
* a dictionary before the data
label variable x "the x"
label values x yn
outfile x s using outfile_d, dictionary
type outfile_d.dct
* a date is written as its text in quotes, and declared as a string
gen day = 100 in 1
format day %td
outfile day using outfile_d, dictionary replace
type outfile_d.dct
drop day
* an embedded quote is written as it is
replace s = `"a"b"' in 1
outfile s using outfile_a in 1, replace
type outfile_a.raw
* what is refused
outfile x using outfile_a
outfile x using outfile_a, replace rjs fjs
outfile x using outfile_a, replace dictionary comma
outfile x using outfile_a, replace missing
outfile s using outfile_a, replace runtogether comma
outfile x using outfile_a, replace bogus
outfile x
outf x using outfile_a, replace
shell rm -f outfile_*
