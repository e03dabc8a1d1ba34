* variable names made from column headings
shell rm -f insnames_*.dta
* taken names give way to v# or the first free v1, v2 ...; digits and other characters are dropped, names cut to 32 characters; other scripts keep their letters and case; a name that differs from its heading is labelled with it
insheet using insheet/names.csv
quietly save insnames_names
describe using insnames_names, nodate
* case keeps the capitals of plain headings
insheet using insheet/names.csv, clear case
quietly save insnames_names, replace
describe using insnames_names, nodate
* under versions before 7 headings are cut to 8 characters first
version 6: insheet using insheet/names.csv, clear
quietly save insnames_names, replace
describe using insnames_names, nodate
* a heading that makes a reserved word is refused, and the data stay
insheet using insheet/reserved.csv, clear
display c(N) " " c(k)
shell rm -f insnames_*.dta
