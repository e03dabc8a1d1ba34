* infix reads fixed columns described on its command line or in a dictionary
* str takes its width from the columns; numbers default to float
infix str name 1-10 age 11-12 using infile/people.raw
describe
list
* a one-column number is a byte, whatever its declared type
infix double one 1 long two 2-3 using infile/six_cols.raw, clear
describe
list
* a range of names shares the columns equally
infix x1-x3 1-6 using infile/six_cols.raw, clear
list
infix x1-x3 1-7 using infile/six_cols.raw, clear
* lines per observation: # lines, #: and / move between the lines of an observation
infix 3 lines a 1 b 3 2: str s 1 t 3-4 using infile/multi.raw, clear
list
infix 3 lines a 1 / str s 1 / str u 1-7 using infile/multi.raw, clear
list
infix 3 lines a 1 str s 2:1 using infile/multi.raw, clear
list
* the data begin on a given line; in and if count and test observations of the file
infix 2 first x 1-2 y 3-4 using infile/six_cols.raw, clear
list
infix x 1-2 using infile/six_cols.raw in 2, clear
list
infix x 1-2 using infile/six_cols.raw if x > 50, clear
list
* a width over 2045 makes a strL
infix str big 1-3000 using infile/six_cols.raw, clear
describe big
* a field keeps at most 100000 characters, however wide its columns
shell rm -f infix_wide.raw
shell printf '%0200000d\n' 7 > infix_wide.raw
infix a 1-200000 str b 1-150000 using infix_wide.raw, clear
display strlen(b) " " a
shell rm -f infix_wide.raw
* an infix dictionary names its data file or has them after its closing brace
infix using infile/inline.dct, clear
list
infix using infile/people_infix, clear
list
infix using infile/inline.dct, using(infile/people.raw) clear
list
* refusals: each leaves the data in memory as they were
infix str name 1-10 using infile/people.raw
infix using infile/notinfix.dct, clear
infix str name 1-10 using infile/nosuch.raw, clear
infix str name 1-10, clear
infix str 1-10 using infile/people.raw, clear
infix name 0-3 using infile/people.raw, clear
infix name 5-3 using infile/people.raw, clear
infix name using infile/people.raw, clear
infix 0 lines name 1 using infile/people.raw, clear
infix 1 lines name 2:1 using infile/people.raw, clear
infix a 1 a 2 using infile/people.raw, clear
infix str name 1-10 using infile/people.raw, automatic clear
* infix has no abbreviation: infi is infile
infi str name 1-10 using infile/people.raw, clear
list
