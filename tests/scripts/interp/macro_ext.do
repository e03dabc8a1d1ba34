* The variable functions: storage type, format, value-label name and variable label.
set obs 3
generate grade = _n
generate str5 name = "a"
generate double dbl = 1
label define yesno 1 "yes   " 0 "no" 3 "résumé"
label values grade yesno
label variable grade "Grade of pupil"
foreach v in grade name dbl gra {
    display "`v': `:type `v'' `:format `v'' [`:value label `v''] [`:variable label `v'']"
}
display "`:t grade' `:f name' `:val l grade' `:var lab grade'"
local x : type nosuch
local x : type grade dbl
local x : type
local x : value grade
local x : variable lbl grade
* label: the label of a value, or the value as written; strict gives nothing instead.
display "[`:label yesno 1'] [`:label yesno 2'] [`:label yesno 2, strict'] [`:label (grade) 1'] [`:label yesno 1 2'] [`:label nosuch 3'] [`:label yesno .'] [`:label yesno -1e0']"
display "[`:label yesno 3 3'] [`:label yesno 3 3, byte'] [`:label yesno 3 2, dcolumn'] [`:label (name) 1'] [`:label (name) 1, s']"
display "`:label yesno maxlength' `:label yesno maxlength, byte' `:label yesno maxlength, dcolumn' `:label (name) maxlength' `:label (grade) maxlength, byte' `:label nosuch maxlength'"
local x : label yesno
local x : label yesno abc
local x : label yesno 1 -1
local x : label yesno 1, byte dcolumn
local x : label yesno 1, wrong
local x : label (grade 1
local x : label yesno maxlength 3
* Characteristics, the sort order and the data label.
char grade[note1] "hello"
char _dta[a] "dta a"
display "[`:char grade[note1]'] [`:char _dta[a]'] [`:char grade[]'] [`:char _dta[]'] [`:char dbl[]'] [`:char grade[none]']"
local x : char grade
local x : char nosuch[a]
display "[`:sortedby']"
sort grade name
display "[`:sortedby']"
local x : sortedby grade
label data "My data"
display "[`:data label']"
local x : data lab
local x : data
* The saved results of a class and kind.
describe, short
display "[`:r(scalars)'] [`:r(macros)'] [`:r(matrices)'] [`:r(functions)'] [`:e(scalars)'] [`:s(macros)']"
program define ext_e, eclass
    ereturn scalar N = 10
    ereturn scalar ll = -2
    ereturn local cmd "ext_e"
end
program define ext_s, sclass
    sreturn local a "x"
end
ext_e
ext_s
display "[`:e(scalars)'] [`:e(macros)'] [`:s(macros)'] [`:s(scalars)']"
local x : r(names)
local x : r(scalars) x
local x : r scalars
* Objects: globals, scalars and matrices, with a pattern; numeric and string scalars apart.
scalar s1 = 1
scalar s2 = "text"
scalar t1 = 2
global g_one 1
global g_two 2
display "[`:all scalars'] [`:all numeric scalars'] [`:all string scalars'] [`:all scalars "s*"'] [`:all globals "g_*"'] [`:all matrices']"
local x : all locals
local x : all scalars s*
local x : all scalars "s*" more
version 8.0: local x : all numeric scalars
* Macros: their value, length in bytes, in characters and in display columns.
local v "héllo 世界"
global V abc
display "[`:copy local v'] `:length local v' `:strlen global V' `:ustrlen local v' `:udstrlen local v' `:length local nosuch' `:copy global nosuch'"
local x : length v
local x : length local
local x : copy local v more
local x : length local 1.a
* Markup is measured as displayed.
local m "{bf:abc} {it:de}"
display "`:ovtxlength local m' `:graphovtxlength local m' `:length local m'"
* Temporary names and files.
local t1 : tempvar
local t2 : tempvar
local n1 : tempname
display "`t1' `t2'"
local f : tempfile
display "`f'" != ""
local x : tempvar x
local x : tempfile x
* The environment, the working directory and the system directories.
display "[`:environment ORVEL_NO_SUCH_VARIABLE']" " " "`:environment HOME'" == "`:env ORVELTMP'"
local x : environment
display "`:pwd'" == "`c(pwd)'"
display "[`:dirsep']"
display "`:sysdir PLUS'" == "`c(sysdir_plus)'"
display "[`:sysdir "STBPLUS"'] [`:sysdir /some/dir']"
local x : sysdir PLUS more
display "[`:adosubdir foo.ado'] [`:adosubdir "x.style"'] [`:adosubdir _bar.ado']"
* Time-series operators in their normal form.
display "[`:tsnorm L2D'] [`:tsnorm l.l.d'] [`:tsnorm LL.gnp, varname'] [`:tsnorm SD.x, varname'] [`:tsnorm DS12'] [`:tsnorm x, varname']"
local x : tsnorm Q
local x : tsnorm L.x, nosuch
local x : tsnorm L.1x, varname
* Permanent names: the name itself when free, else the first free suffix.
generate x = 1
display "`:permname y' `:permname x'"
generate x1 = 1
display "`:permname x' `:permname grade_long_name_that_is_too_long_for_8, length(8)' `:permname abcdefghij, length(8)'"
generate abcdefgh = 1
display "`:permname abcdefghij, length(8)'"
local x : permname x, length(7)
local x : permname x, length(33)
local x : permname 1x
local x : permname x y
* Program properties.
program define withprops, properties(swml or)
end
program define noprops
end
display "[`:properties withprops'] [`:properties noprops'] [`:properties display'] [`:properties _regress'] [`:properties _logit'] [`:properties _mlogit']"
local x : properties nosuchprogram
local x : properties withprops more
* Constraints: none is defined yet.
display "[`:constraint 1'] [`:constraint dir']"
local x : constraint x
local x : constraint -1
* Matrices and series sets do not exist in this build.
local x : rownames nosuch
local x : colfullnames nosuch
local x : serset
* The graph text width of a text, from the built-in width tables (the fonts differ between systems).
set graphexttext off
display "`:_length hello' `:_length' `:_length 世界'"
set graphexttext on
* display builds the text the display command would show.
local d : display %5.2f 3.14159 " and " 2+2
display "[`d']"
local d : di "a" _skip(2) "b"
display "[`d']"
* settings and the log
display "`:set linesize'"
local x : log
* Unknown functions and empty calls.
local x : nosuch
local x : ty
local x :
* dir: the names of one kind of entry that match a pattern, each in quotes, in byte order.
local home : environment HOME
shell mkdir -p "`home'/lst/sub" "`home'/lst/.hid" && cd "`home'/lst" && touch a.do b.do c.txt 'q"x.do' .dot.do && mkfifo p.fifo
local d "`home'/lst"
local f : dir "`d'" files "*.do"
macro list _f
local f : dir "`d'" files "*"
macro list _f
local f : dir "`d'" dirs "*"
macro list _f
local f : dir "`d'" other "*"
macro list _f
local f : dir "`d'" file "?.*", nofail respectcase
macro list _f
local f : dir "`d'" files "*.ado"
display "[`f']"
local f : dir "nosuch_dir" files "*"
local f : dir "`d'" fil "*"
local f : dir "`d'" files "*", wrong
local f : dir "`d'" files
