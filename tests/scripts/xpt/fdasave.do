* files are written in the home folder, whose name has one length wherever the
* tests run
set obs 4
generate price = _n * 1.5
generate Weight = 100 + _n
generate str5 make = "ab" + string(_n)
* what the format cannot hold is refused before anything is written
generate double big = 1e80 in 1
generate double huge = -1e300 in 2
fdasave ~/fs_a
drop big huge
generate str250 ls = "x"
fdasave ~/fs_a
drop ls
generate strL sl = "abc"
replace sl = 201 * "y" in 3
fdasave ~/fs_a
fdasave ~/fs_a if _n != 3
drop sl
generate str3 tb = "a "
fdasave ~/fs_a
fdasave ~/fs_a in 1
drop tb
* names that do not fit are listed; without rename nothing is written
fdasave ~/fs_a
capture confirm file ~/fs_a.xpt
display _rc
fdasave ~/fs_a, rename
fdasave ~/fs_a, rename
fdause ~/fs_a, clear
list
* shortened names are made unique; reserved names are changed
drop _all
label drop _all
set obs 2
generate longname1 = _n
generate longname2 = -_n
generate _n_ = 0.25 * _n
generate _all_ = 1
fdasave ~/fs_b
fdasave ~/fs_b, rename
* value-label names: trailing digits go unlisted, clashes get letters and
* format names become USER; every set goes to formats.xpf
label define yesno1 1 "yes" 2 "no"
label define yn1 1 "one"
label define yn2 2 "two" .a "not asked"
label define date 3 "three"
label define a_very_long_name 1 "long"
generate d = 1
generate e = 2
label values longname1 yesno1
label values longname2 yn1
label values _n_ yn2
label values d date
label values e a_very_long_name
fdasave ~/fs_b, rename replace
fdasave ~/fs_b, rename replace
fdause ~/fs_b, clear
label list
describe
* vallabfile() chooses where the labels go
fdasave ~/fs_b, replace vallabfile(bo)
fdasave ~/fs_b, replace vallabfile(nonsense)
label values uallu xyz
fdasave ~/fs_b, replace vallabfile(sas)
fdasave ~/fs_b, replace vallabfile(none)
capture confirm file ~/formats.xpf
display _rc
label values uallu
fdasave ~/fs_b, replace vallabfile(sas)
shell tail -n +4 ~/fs_b.sas
capture confirm file ~/formats.xpf
display _rc
fdasave ~/fs_b, replace vallabfile(both)
confirm file ~/formats.xpf
* a file that exists is kept without replace, and so are the side files
fdasave ~/fs_b
erase ~/fs_b.xpt
fdasave ~/fs_b
capture confirm file ~/fs_b.xpt
display _rc
* with replace, side files the save does not write go: they would describe
* other data
fdasave ~/fs_b, replace vallabfile(none)
capture confirm file ~/formats.xpf
display _rc
capture confirm file ~/fs_b.sas
display _rc
* what the command line takes
drop _all
label drop _all
set obs 4
generate weight = 100 + _n
generate price = _n
fdasave weight using ~/fs_c if weight > 102, replace
fdause ~/fs_c, clear
list
capture noisily fdasave ~/fs_c if weight > 500, replace
display _rc
fdasave ~/fs_c in 5/6, replace
fdasave nosuchvar using ~/fs_c
fdasave ~/fs_c, replace bogus
drop _all
label drop _all
fdasave ~/fs_c, replace
generate x = 1
capture noisily fdasave ~/fs_c, replace
display _rc
* a long file name is cut to 8 characters inside the file
set obs 1
fdasave ~/fs_longer_name, replace
quietly fdadescribe ~/fs_longer_name
display r(members)
* only strings with a blank last observation: the reader would take it for
* padding
drop _all
label drop _all
set obs 2
generate str5 s = "a" in 1
fdasave ~/fs_d, replace
fdause ~/fs_d, clear
list
* a strL that is empty throughout is written one byte long
drop _all
label drop _all
set obs 2
generate x = _n
generate strL e = ""
fdasave ~/fs_d, replace
fdause ~/fs_d, clear
describe e
