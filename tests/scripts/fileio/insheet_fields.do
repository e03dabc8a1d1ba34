* how insheet reads fields and chooses storage types
shell rm -f insfields_*.dta
* quoted fields hold delimiters and line ends; two quotes inside stand for one; quoted text is not trimmed
insheet using insheet/quotes.csv
list, noobs
assert note[1] == `"a"b"' & note[2] == "  kept  " & text[2] == "two lines" & text[3] == "trimmed"
assert text[4] == `"q"""' & note[4] == "" & text[5] == "x y"
assert note[2] == "kept"
* every numeric type and strings as wide as their longest field; ., .a to .z and empty fields say nothing of the type; a field of blanks makes a string
insheet using insheet/types.csv, clear
list, noobs
quietly save insfields_types
describe using insfields_types, nodate
* double makes non-integer columns double, as does a default type of double; nodouble keeps float then
insheet using insheet/types.csv, clear double
quietly save insfields_types, replace
describe using insfields_types, nodate
set type double
insheet using insheet/types.csv, clear
quietly save insfields_types, replace
describe using insfields_types, nodate
insheet using insheet/types.csv, clear nodouble
quietly save insfields_types, replace
describe using insfields_types, nodate
set type float
* a field keeps 2045 bytes, 244 under versions before 13
insheet using insheet/long.csv, clear
quietly save insfields_long
describe using insfields_long, nodate
version 12: insheet using insheet/long.csv, clear
quietly save insfields_long, replace
describe using insfields_long, nodate
shell rm -f insfields_*.dta
* a field longer than the limit is cut, and said so: a 70,000-byte field
* beside a short one, quoted and not
shell printf 'a,b\n' > insfields_wide.csv
shell head -c 70000 /dev/zero | tr '\0' x > insfields_x.txt
shell printf '%s,short\n"%s",q\n' "$(cat insfields_x.txt)" "$(cat insfields_x.txt)" >> insfields_wide.csv
insheet using insfields_wide.csv, clear names
describe
display strlen(a[1]) " " strlen(a[2]) " " b[2]
* a cut never splits a UTF-8 character: one the limit would split goes
* whole (2,044 x and a 2-byte e acute, 2,043 x and a 3-byte euro sign,
* quoted), and a field that fits keeps its last character
shell printf 'a,b\n' > insfields_u8.csv
shell printf '%s\303\251,"%s\342\202\254"\n' "$(head -c 2044 insfields_x.txt)" "$(head -c 2043 insfields_x.txt)" >> insfields_u8.csv
shell printf '%s\303\251,%s\303\251\n' "$(head -c 2043 insfields_x.txt)" "$(head -c 243 insfields_x.txt)" >> insfields_u8.csv
insheet using insfields_u8.csv, clear names
display strlen(a[1]) " " strlen(b[1]) " " strlen(a[2]) " " ustrlen(a[2]) " " strlen(b[2])
assert a[1] == 2044 * "x" & b[1] == 2043 * "x" & a[2] == 2043 * "x" + "é"
* under version 12 a field keeps 244 bytes: 243 x and the e acute is 245
version 12: insheet using insfields_u8.csv, clear names
display strlen(b[2]) " " (b[2] == 243 * "x")
erase insfields_u8.csv
* UTF-16 text is refused, with the reader that reads it named
shell printf '\377\376a\000,\000b\000\n\0001\000,\0002\000\n\000' > insfields_u16.csv
capture noisily insheet using insfields_u16.csv, clear
display _rc
shell printf '\376\377\000a\000,\000b\000\n' > insfields_u16.csv
insheet using insfields_u16.csv, clear
erase insfields_wide.csv
erase insfields_x.txt
erase insfields_u16.csv
