* A heading line one field short of every data line: R's write.table
* writes the row names first without a heading of their own
* (tests/fixtures/delimited_r/make-fixtures.R). R's read.csv and pandas
* take that column as the row names, so the headings name the columns
* from the second on and the first is v1, with a note. Each reader:
* import delimited through insheet's reader and through the splitter
* (bindquote(strict)), and insheet.
local r ../../fixtures/delimited_r
local d ../../fixtures/delimited
* R: read.csv("mt.csv") has row.names "Mazda RX4", "Mazda RX4 Wag";
* mpg 21 21, wt 2.620 2.875, carb 4 4
foreach opts in "" "bindquote(strict)" {
	import delimited "`r'/mt.csv", `opts' clear
	describe, short
	list v1 mpg wt qsec carb, noobs
	confirm numeric variable mpg cyl disp hp drat wt qsec vs am gear carb
	assert v1 == "Mazda RX4" in 1
	assert wt[2] == float(2.875) & qsec[2] == float(17.02)
	assert "`: variable label v1'" == "" & "`: variable label mpg'" == ""
}
insheet using "`r'/mt.csv", clear
list v1 mpg wt carb, noobs
* names forced, and given names: given names win, nothing shifts
insheet using "`r'/mt.csv", names clear
assert v1[2] == "Mazda RX4 Wag" & carb[1] == 4
insheet a b c d e f g h i j k l using "`r'/mt.csv", clear
assert a[1] == "Mazda RX4" & l[1] == 4
* The same file with an empty first heading (col.names = NA): as many
* headings as fields, nothing to shift and no note
import delimited "`r'/mt_na.csv", clear
list v1 mpg carb, noobs
insheet using "`r'/mt_na.csv", clear
list v1 mpg carb, noobs
* Row names over columns that all hold text: import delimited takes the
* headings as names all the same (R: read.csv gives g "m" "f", h "u" "v");
* insheet reads a file of text only without headings
import delimited "`r'/text_rn.csv", clear
list
import delimited "`r'/text_rn.csv", bindquote(strict) clear
list
insheet using "`r'/text_rn.csv", clear
list
* One heading short of the first data line but not of the second: no row
* names, the headings name the first columns and the last is v3
import delimited "`d'/short_heads_ragged.csv", clear
list
import delimited "`d'/short_heads_ragged.csv", bindquote(strict) clear
list
insheet using "`d'/short_heads_ragged.csv", clear
list
* Columns chosen from such a file: the headings stand over the columns one
* to the right before the columns are chosen (R: read.csv("mt.csv")[, 1:3]
* is mpg 21 21, cyl 6 6, disp 160 160; column 1 of the file holds the row
* names), with a note; the row of names read as data is the file's own
import delimited "`r'/mt.csv", colrange(2:4) clear
list, noobs
assert mpg == 21 & cyl == 6 & disp == 160
import delimited "`r'/mt.csv", colrange(:3) clear
list, noobs
import delimited "`r'/mt.csv", colrange(11:) varnames(1) clear
list, noobs
import delimited "`r'/mt.csv", colrange(2:2) rowrange(3) clear
list, noobs
import delimited "`r'/mt.csv", colrange(2:4) varnames(nonames) clear
list, noobs
* a heading as long as the lines: the columns chosen as they are
import delimited "`r'/mt_na.csv", colrange(2:3) clear
list, noobs
