* the fixtures are read from a copy in the home folder, whose name has one
* length wherever the tests run
shell cp -R "`c(pwd)'/../../fixtures/xpt" ~/xpt
* fdadescribe lists every member of a library and keeps the last one's results
fdadescribe ~/xpt/two
return list
* member() is matched without regard to case
fdades ~/xpt/two, member(SECOND)
return list
* fdause loads the first member: a 3-byte number, observations across records,
* a date, the missing patterns, and a label name whose side file is missing
fdause ~/xpt/two
describe
list
format sex %21x
list sex in 7
fdause ~/xpt/two, member(second)
fdause ~/xpt/two, member(second) replace
list
* with formats.xpf beside the file: labels, a repeated value keeps its first
* label, .a is labelled and the display format widens to the longest label
fdause ~/xpt/sexfmt/two, clear
list sex
label list
describe sex
fdause ~/xpt/sexfmt/two, clear noval
label list
* blank padding in the last record of a member is not data, nor is a blank
* last observation inside it; a following member header ends the data too
fdause ~/xpt/pad, clear
list
fdause ~/xpt/pad2, clear
list
fdause ~/xpt/pad2, clear member(next)
list
* a format name on a string variable is refused unless labels are not read
fdause ~/xpt/charfmt, clear
fdause ~/xpt/charfmt, clear noval
list
* strings longer than a string variable holds are cut
fdause ~/xpt/longstr, clear
describe
display strlen(s) " " n
* what is not a transport file, or holds nothing
fdause ~/xpt/empty, clear
fdadescribe ~/xpt/empty
fdause ~/xpt/notxpt, clear
fdadescribe ~/xpt/nosuch
fdause ~/xpt/two, member(nosuch) clear
fdadescribe ~/xpt/two, member(toolongname)
fdadescribe ~/xpt/two, member(a b)
fdause ~/xpt/two, clear bogus
return list
* damaged files: the point of the damage is named and memory is left empty
fdause ~/xpt/two, clear
fdause ~/xpt/bad_p1, clear
display c(N) " " c(k)
fdause ~/xpt/bad_p2, clear
fdause ~/xpt/bad_p3, clear
fdause ~/xpt/bad_p4, clear
fdause ~/xpt/bad_p5, clear
fdause ~/xpt/bad_p6, clear
fdause ~/xpt/bad_p7, clear
fdause ~/xpt/bad_p8, clear
fdause ~/xpt/bad_p9, clear
fdause ~/xpt/bad_p10, clear
fdadescribe ~/xpt/bad_p10
fdause ~/xpt/bad_many, clear
* a file that ends inside a header, or a record cut short
fdause ~/xpt/bad_cut, clear
fdause ~/xpt/bad_cut2, clear
* a short record among the observations fails the whole read: no partial data
fdause ~/xpt/bad_short, clear
display c(N) " " c(k)
fdause ~/xpt/bad_crlf, clear
display c(N) " " c(k)
fdadescribe ~/xpt/bad_short
return list
* faults of the value-label file clear what was read
fdause ~/xpt/lab_range/lab, clear
display c(N) " " c(k)
fdause ~/xpt/lab_type/lab, clear
fdause ~/xpt/lab_nolabel/lab, clear
fdause ~/xpt/lab_start/lab, clear
label list
fdause ~/xpt/lab_none/lab, clear
display c(N) " " c(k)
