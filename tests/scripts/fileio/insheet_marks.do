* insheet: a UTF-8 byte-order mark is no part of the first field; an endless
* stream without line ends is a record too long; a line of more fields than
* variables is refused at the field one too many
local f ../../fixtures/delimited
insheet using "`f'/bom_numbers.csv", clear
assert _N == 2 & v1[1] == 1 & v2[2] == 4
insheet using "`f'/bom_names.csv", clear
assert `"`: variable label name'"' == "" & val[1] == 1
insheet using "`f'/bom_names.csv", comma nonames clear
assert v1[1] == "name"
* a NUL byte ends the text of its field, with a note
insheet using "`f'/nul_field.csv", clear
* a heading that makes a reserved word is refused on its line
insheet using "`f'/reserved_heads.csv", clear
* /dev/zero never ends and holds no line end
shell ln -sf /dev/zero ins_zero.csv
insheet using ins_zero.csv, clear
insheet using ins_zero.csv, comma clear
shell rm -f ins_zero.csv
trelm:
fh = fopen("ins_wide.csv", "w")
fput(fh, "1,2")
fput(fh, (99999 * "7,") + "7")
fclose(fh)
end
insheet using ins_wide.csv, clear
insheet using ins_wide.csv, comma clear
shell rm -f ins_wide.csv
