* infile with a dictionary: where each variable lies in the records
* the data follow the dictionary; words may be quoted; labels and value-label names are kept
infile using infile/people, automatic
list
describe
label list sexlbl
* _column sets the column and cancels a pending _skip; _skip after _column adds to it
infile using infile/cols.dct, clear
list
* implied decimals: inserted unless the text has a point or an exponent; blanks go; the sign stays in front
infile using infile/dec.dct, clear
list
assert x[1] == float(123.45) & y[1] == float(1.25) & z[1] == float(.005)
assert y[2] == float(-.05) & z[2] == float(-.012) & z[3] == 100
* %10s trims the blanks of a string, %10S keeps them
infile using infile/strs.dct, clear
assert a == "ab" & b == "  cd  "
* lines per observation; a file ending inside an observation leaves the rest missing
infile using infile/lines.dct, clear
list
infile using infile/lines.dct in 2/3, clear
list
infile using infile/lines.dct if a > 1, clear
list
* the values a record left unkept are gone from a record that ends early
infile using infile/lines_strl.dct if a > 1, clear
list
* the data begin on a given line of the file
infile using infile/first.dct, clear
list
* records of a fixed length, line ends not counted; the last one may be short
infile using infile/lrecl.dct, using(infile/lrecl.raw) clear
list
* a tab advances to the next multiple of 8 columns
infile using infile/tabs.dct, using(infile/tabs_data) clear
list
* EBCDIC data
infile using infile/ebcdic.dct, using(infile/ebcdic) ebcdic clear
list
* the using option names the data file in place of the dictionary's own
infile using infile/cols.dct, using(infile/cols2) clear
list
* refusals: each leaves the data in memory as they were
infile using infile/cols.dct
infile using infile/noword.dct, clear
infile using infile/nobrace.dct, clear
infile using infile/unclosed.dct, clear
infile using infile/badfmt.dct, clear
infile using infile/widefmt.dct, clear
infile using infile/strlabel.dct, clear
infile using infile/col0.dct, clear
infile using infile/twice.dct, clear
infile using infile/pastlines.dct, clear
infile using infile/noentries.dct, clear
infile using infile/nodata.dct, clear
infile using infile/empty.dct, clear
infile using infile/dupname.dct, clear
infile using infile/nosuch.dct, clear
infile using infile/cols.dct, bogus clear
infile using infile/cols.dct, ebc clear
list
