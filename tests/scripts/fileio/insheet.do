* insheet reads delimited text into an empty dataset
shell rm -f insheet_*.dta insheet_many.csv
* headings over numbers name the variables; a heading that is no name gives v# and becomes the label
insheet using insheet/a.csv
list
quietly save insheet_a
describe using insheet_a, nodate
* the dataset must be empty unless clear is given
insheet using insheet/a.csv
insheet using insheet/a.csv, tab comma
insh using insheet/a.csv, clear
display c(N) " " c(k)
* conflicting and wrong options are refused and leave the data as they were
insheet using insheet/a.csv, clear tab comma
insheet using insheet/a.csv, clear tab delimiter(;)
insheet using insheet/a.csv, clear comma delim(;)
insheet using insheet/a.csv, clear nonames case
insheet using insheet/a.csv, clear delimiter(;;)
insheet using insheet/a.csv, clear bogus
insheet using insheet/a.csv if 1, clear
insheet insheet/a.csv, clear
display c(N) " " c(k)
* a file with nothing in it, or only blanks, tabs and commas, is refused; the data in memory stay
insheet using insheet/empty.csv, clear
insheet using insheet/blank.csv, clear
insheet using insheet/nosuch.csv, clear
insheet using ./., clear
* more lines than observations the dataset may hold: the lines the limit
* allows are read, the data in memory gone
shell seq 1 1201 > insheet_many.csv
insheet using insheet_many.csv, clear
display c(N) " " c(k) " " v1[1] " " v1[_N]
insheet using insheet_many.csv, clear names
display c(N) " " c(k) " " v1[1] " " v1[_N]
* the extension .raw is added when the name has none
insheet using insheet/tabs, clear
list
* the delimiter: commas alone, tabs alone, or the count that stays the same from line to line
insheet using insheet/guess_comma.csv, clear
list
insheet using insheet/guess_tab.csv, clear
list
insheet using insheet/guess_same.csv, clear
insheet using insheet/guess_same.csv, clear comma
list
insheet using insheet/nodelim.csv, clear
list
insheet using insheet/semi.csv, clear delimiter(;)
list
* names and nonames say whether the first line holds headings; text everywhere means none
insheet using insheet/alltext.csv, clear
list
insheet using insheet/alltext.csv, clear names
list
insheet using insheet/a.csv, clear nonames
list
* lines with fewer fields fill the rest with missing values
insheet using insheet/short_lines.csv, clear
list
* given names name the columns; their number must match
insheet price count label using insheet/a.csv, clear
list
insheet price count label using insheet/a.csv, clear names
insheet p1-p3 using insheet/a.csv, clear nonames
list
insheet p1 p2 using insheet/a.csv, clear
insheet p1-p4 using insheet/a.csv, clear
insheet str5 p1 p2 p3 using insheet/a.csv, clear
insheet p1 p1 p3 using insheet/a.csv, clear
insheet p1 _n p3 using insheet/a.csv, clear
display c(N) " " c(k)
* haver is not on this platform
haver
shell rm -f insheet_*.dta insheet_many.csv
