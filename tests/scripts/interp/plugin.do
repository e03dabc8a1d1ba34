* A plug-in registered by name is found along the search path (here in the folder of its initial)
program hello, plugin
hello
plugin call hello
* run by its name, the plug-in reads the rest of its line, token by token
hello tok 1 a-b c
hello tok 2 a-b c
hello tok 3 a-b+c d
hello tok 9 a-b c
* each option is one argument: a quoted one without its quotes, a word with its parentheses
plugin call hello, "a, (b)" `"c "d""' word(x (y) z)   plain  
* the plug-in reads the varlist, if and in, writes cells, scalars and locals
set obs 5
generate x = _n
replace x = . in 2
generate y = 10*_n
plugin call hello x y if x > 1, sum
display scalar(pg_sum) " `pg_n'"
* a string variable, str# or strL, has no numbers for the plug-in to read
generate str1 s = "a"
generate strL sl = "1"
capture noisily plugin call hello x s, sum
display _rc
capture noisily plugin call hello x sl, sum
display _rc
drop s sl
plugin call hello x in 3/4, twice
list x, noobs
plugin call hello x in 2/3, range
plugin call hello, range
* macros and scalars, locals of the caller and globals; a bad name is refused
local pg_in "from the caller"
scalar pg_in = 42
scalar pg_str = "text"
plugin call hello, macro
display "[`pg_out'] [$pg_glob] " scalar(pg_ref)
* matrices: stored, read back, checked; a symmetric one keeps its storage
* under interface 2.5 and turns dense with one element changed under 3.0
matrix A = (1, 2 \ 3, 4)
plugin call hello, matrix
matrix list P
matrix list S
program old, plugin
plugin call old, matrix
matrix list S
* strings: 2045 bytes pass under 3.0, 244 under 2.5
drop _all
set obs 2
generate str2045 s = 300*"a"
generate strL l = "hello"
generate y = 1
plugin call hello s l y, strings
display strlen(s[2])
plugin call old s l y, strings
display strlen(s[2])
* a binary long string passes its bytes as they are, without a NUL
tempfile bin
tempname h
file open `h' using `"`bin'"', write binary
file write `h' %1b (65) %1b (0) %1b (66)
file close `h'
replace l = fileread(`"`bin'"') in 1
plugin call hello l, binary
label define pg_lab 1 "one"
plugin call hello y, services
plugin call hello y, a b
* display_text shows braces as typed (display reads them as markup: shout, below)
plugin call hello, "{res}as typed{txt}"
* it reads lines of input
plugin call hello, input
a line for the plug-in
plugin call hello, input

display "after the input"
* plugin xeq runs a named entry point; plugin call passes the plug-in's own result
plugin xeq hello shout
capture noisily plugin xeq hello nosuch
display _rc
capture noisily plugin call hello, fail
display _rc
* what plugin call refuses
capture noisily plugin call hello [fw=x]
capture noisily plugin call hello = x + 1
capture noisily plugin call nosuch
capture noisily plugin x
capture noisily plugin xe hello shout
capture noisily plugin cal hello
local many
forvalues i = 1/50 {
    local many `many' a`i'
}
capture noisily plugin call hello, `many'
display _rc
local long
forvalues i = 1/500 {
    local long `long'abcdefghij
}
capture noisily plugin call hello, `long'
display _rc
* registration failures leave nothing registered
capture noisily program hello, plugin
display _rc
program newer, plugin
newer
* a plug-in that declared interface 0.0 loads, and no entry point runs
program zero, plugin
capture noisily zero
display _rc
capture noisily plugin xeq zero shout
display _rc
capture noisily program toonew, plugin
display _rc
capture noisily program noinit, plugin
display _rc
capture noisily program gone, plugin using(/nonexistent/gone.plugin)
display _rc
capture noisily program web, plugin using(http://localhost/hello.plugin)
display _rc
capture noisily program web, plugin using(file:///hello.plugin)
display _rc
capture noisily program bad, plugin using(../../fixtures/not_a_library.plugin)
display _rc
* a FIFO (or any file that is not a regular one) is refused, not waited on
shell mkfifo "`c(tmpdir)'/fifo.plugin"
capture noisily program fifo, plugin using("`c(tmpdir)'/fifo.plugin")
display _rc
foreach p in toonew noinit gone web bad fifo {
    capture program drop `p'
    display "`p' " _rc
}
* program drop closes the library; it can be loaded again
program drop hello newer old zero
capture noisily hello
program hello, plugin
hello
