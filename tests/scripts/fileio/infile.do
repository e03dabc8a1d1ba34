* infile reads free-format text: blanks, tabs, line ends and commas separate values
* commas enclose empty fields: 1,,3 reads 1, missing and 3
infile a b c using infile/commas.raw
list
* values follow each other with no regard to lines
infile a b c using infile/rows.raw, clear
list
infile a b c using infile/column.raw, clear
list
* a comma at the end of a line leaves the last variable missing
infile a b c using infile/trailing_comma.raw, clear
list
* carriage returns with their line feeds are one line end, also in comma mode
infile a b c using infile/crlf.raw, clear
list
* the last line needs no line end
inf x y z using infile/noeol, clear
list
* tabs separate values; a text in a numeric variable is missing, with a note
infile a b c using infile/tabs.raw, clear
list
infile a b c using infile/notnum.raw, clear
list
* a file ending inside an observation keeps it, filled with missing values
infile a b c using infile/short.raw, clear
list
* the values a record left unkept are gone from one that ends early
infile a str1 b strL c using infile/short.raw if a > 1, clear
list
* an empty file reads no observation and leaves no variable
infile a b using infile/empty.raw, clear
display c(N) " " c(k)
* single and double quotes both enclose a text
infile str10 name age using infile/quoted.raw
list
assert name[1] == "Ann Lee" & name[2] == "Ann Lee" & age[2] == 35
* a str# variable keeps at most its width
infile str2 name strL rest using infile/quoted.raw, clear
list
* a long field is read whole; in one pass (pipe) an unquoted one keeps 2047 characters, under version 12 244
shell rm -f infile_long.raw
shell printf '%03000d 5\n' 7 > infile_long.raw
infile strL s n using infile_long.raw, clear
display strlen(s) " " n
infile strL s n using infile_long.raw, pipe clear
display strlen(s) " " n
version 12: infile str244 s n using infile_long.raw, clear
display strlen(s) " " n
shell rm -f infile_long.raw
* _skip passes over fields, alone or with a count
infile a _skip(2) d _skip f using infile/skip.raw, clear
list
* in counts observations of the file; if is tested after each one is read
infile n str1 s using infile/six.raw in 3/5, clear
list
infile n str1 s using infile/six.raw if mod(n, 2) == 0, clear
list
infile n str1 s using infile/six.raw in 2/3 if n > 2, clear
list
* automatic codes texts by the variable's value-label set
infile sex:sexlbl age using infile/sex.raw, automatic clear
list
label list sexlbl
describe sex
* variables may share a set that automatic extends
infile a:shared b:shared using infile/pair.raw, automatic clear
list
label list shared
* without automatic, texts of an existing set are read; others are missing
drop _all
label define known 1 male
infile sex:known age using infile/sex.raw
list
* byvariable: # values of each variable in turn; a ; alone ends a variable's values
infile a b using infile/byvar.raw, byvariable(3) clear
list
infile a b using infile/byvar_attached.raw, byvariable(3) clear
list
infile a b using infile/byvar.raw in 2/3, by(3) clear
list
* refusals; the data in memory stay as they were
label define kept 1 one
infile a b c using infile/commas.raw
infile a b using infile/byvar.raw, byvariable(0) clear
infile a b using infile/byvar.raw if a, byvariable(3) clear
infile a b using infile/byvar.raw, bogus clear
infile _skip(2) using infile/commas.raw, clear
infile a b using infile/nosuch.raw, clear
infile a a using infile/commas.raw, clear
infile a b, clear
describe, short
list
label list kept
* more observations than the dataset may hold: the reading stops at the
* limit and keeps the observations read
shell rm -f infile_many.raw
shell seq 1 1150 > infile_many.raw
infile n using infile_many.raw, clear
shell seq 1 1250 > infile_many.raw
infile n using infile_many.raw, clear
infix n 1-4 using infile_many.raw, clear
display c(N) " " c(k)
shell rm -f infile_many.raw
* without clear a failed read leaves the dataset empty
drop _all
infile a b using infile/nosuch.raw
display c(N) " " c(k)
