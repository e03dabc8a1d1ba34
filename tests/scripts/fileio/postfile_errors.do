* names of postings and variables, and the variable list
postfile 1h x using postfile_e
postfile h _all using postfile_e
postfile h a-b using postfile_e
postfile h strL s using postfile_e
postfile h using postfile_e
postfile h x y x using postfile_e
postfile h double using postfile_e
postfile h int() using postfile_e
postfile h x postfile_e
* as many variables as the dataset may hold are too many
local names
forvalues i = 1/120 {
local names `names' v`i'
}
postfile h `names' using postfile_e
* options
postfile h x using postfile_e, every(0)
postfile h x using postfile_e, every(abc)
postfile h x using postfile_e, repl
* the posting name in use, and files that cannot be written
postfile h x using postfile_e, replace
postfile h y using postfile_e2, replace
postclose h
postfile h x using postfile_e
postfile h x using postfile_nosuchdir/e
* post: a posting that is not open, and lines that do not fit the variables;
* each of these closes the posting
post nosuch (1)
postfile h a b using postfile_e, replace
post h (1)
post h (1) (2)
postfile h a b using postfile_e, replace
post h (1) (2) (3)
postfile h a b using postfile_e, replace
post h 1 2
postfile h a str3 b using postfile_e, replace
post h (1) (2)
postfile h a using postfile_e, replace
post h (nosuchvar)
* what was posted before a faulty line is written when it closes the posting
postfile h a using postfile_e, replace every(100)
post h (1)
post h (2)
post h (3) (4)
use postfile_e, clear
list, noobs
* postclose and postutil take nothing more than they need
postfile h a using postfile_e, replace
postclose h extra
postclose
postclose h
postutil
postutil dir extra
postutil clear extra
postutil di
postutil describe
postutil describe nosuch
postutil describe h extra
postutil frob
erase postfile_e.dta
