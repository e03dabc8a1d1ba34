* import delimited on files R's write.csv and write.csv2 wrote
* (tests/fixtures/delimited_r/make-fixtures.R), read as pandas.read_csv
* reads them
local f ../../fixtures/delimited_r
* A field of 70,000 characters is kept whole, in a strL (pandas: 70000),
* on both paths.
import delimited "`f'/long.csv", clear
describe
assert strlen(txt[1]) == 70000 & txt[1] == 70000 * "a" & txt[2] == "b"
import delimited "`f'/long.csv", bindquote(strict) clear
assert strlen(txt[1]) == 70000 & txt[2] == "b"
* A bare NA in a column of numbers is a missing value, with a note naming
* the columns; in a column of text in quotes it is a missing (empty) text,
* as R's read.csv reads it (NA_character_)
import delimited "`f'/na.csv", clear
describe
list
import delimited "`f'/na.csv", rowrange(1:) clear
assert x[1] == 1.5 & x[2] == . & k[1] == . & k[3] == 4 & s[2] == ""
* Every column text: a first row of distinct texts names the columns, with
* a note; varnames(nonames) reads it as data.
import delimited "`f'/text.csv", clear
list
import delimited "`f'/text.csv", varnames(nonames) clear
list
import delimited "`f'/text.csv", bindquote(strict) clear
assert a[1] == "x" & b[2] == "q" & _N == 2
* write.csv2: semicolons and decimal commas
import delimited "`f'/text2.csv", clear
list
* row names under an empty heading: that column gets v1
import delimited "`f'/rownames.csv", clear
list
* R's write.csv quotes every text and writes a missing text as a bare NA.
* MASS's survey: a bare NA in a column of quoted texts is a missing text,
* so NA is no level (R: chisq.test(table(survey$Exer, survey$Smoke)) gives
* X-squared = 5.4885, df = 6, p-value = 0.4828), on both paths
foreach opts in "" "bindquote(strict)" {
	import delimited "`f'/survey.csv", `opts' clear
	tabulate exer smoke, chi2
	assert r(r) == 3 & r(c) == 4 & abs(r(chi2) - 5.4885) < 5e-5
	* R: sum(is.na(survey$Smoke)), Sex and M.I: 1, 1 and 28
	foreach v in smoke sex mi {
		count if `v' == ""
	}
	encode smoke, generate(sm)
	label list sm
}
* a quoted "NA" is the text NA, a bare one a missing text (R and pandas
* read both as missing, losing the text R wrote)
import delimited "`f'/na_text.csv", clear
list
assert s == cond(_n == 1, "NA", cond(_n == 2, "", "b"))
import delimited "`f'/na_text.csv", stringcols(2) clear
assert s[1] == "NA" & s[2] == "" & x[2] == "2"
* texts not in quotes (write.table, quote = FALSE): a bare NA there cannot
* be told from a text, so it stays one (here Namibia's code); in the column
* of numbers it is missing
import delimited "`f'/na_unquoted.csv", clear
list
assert country[1] == "NA" & country[3] == "NA" & n[2] == .
* insheet keeps NA as text and names the columns it made text
insheet using "`f'/survey.csv", clear
describe wrhnd pulse height smoke
insheet using "`f'/na.csv", clear
* UTF-16 without a byte-order mark (fileEncoding = "UTF-16LE" and
* "UTF-16BE"): encoding(UTF-16) reads either order from its zero bytes;
* the names of both orders and windows-1252 are taken too
foreach e in UTF-16 UTF-16LE {
	import delimited "`f'/utf16le.csv", encoding(`e') clear
	assert name == cond(_n == 1, "Zoë", cond(_n == 2, "李", "€")) & v[1] == 1.5
}
foreach e in UTF-16 UTF-16BE {
	import delimited "`f'/utf16be.csv", encoding(`e') clear
	assert name == cond(_n == 1, "Zoë", cond(_n == 2, "李", "€")) & v[3] == 3
}
list
import delimited "`f'/utf16le.csv", encoding(UTF-16) colrange(1:1) clear
assert name[3] == "€"
* without encoding() the zero bytes of the first line tell UTF-16 and its
* order, with a note (pandas.read_csv(encoding="utf-16-le"): Zoë, 李, €)
import delimited "`f'/utf16le.csv", clear
assert _N == 3 & name == cond(_n == 1, "Zoë", cond(_n == 2, "李", "€")) & v[1] == 1.5
import delimited "`f'/utf16be.csv", clear
assert _N == 3 & name[2] == "李" & v[3] == 3
* an encoding named in R's way or in any letter case
import delimited "`f'/utf16le.csv", encoding(utf-16le) clear
assert name[1] == "Zoë"
import delimited "`f'/cp1252.csv", encoding(cp1252) clear
assert p[1] == "€5"
import delimited "`f'/cp1252.csv", encoding(latin1) clear
assert p[1] == uchar(128) + "5" & p[2] == "naïve"
import delimited "`f'/cp1252.csv", encoding(Latin-9) clear
* insheet reads the bytes as they are and says what reads them
insheet using "`f'/utf16le.csv", clear
* the byte 0x80 is the euro sign in windows-1252, U+0080 in ISO-8859-1
import delimited "`f'/cp1252.csv", encoding(windows-1252) clear
list
assert p == cond(_n == 1, "€5", "naïve")
import delimited "`f'/cp1252.csv", encoding(ISO-8859-1) clear
assert p[1] == uchar(128) + "5" & p[2] == "naïve"
* numbers past the largest a variable holds (1e308, and R's
* 1.79769313486232e+308, past the largest double) are missing, counted
* in a note; -1e308 is kept
import delimited "`f'/big.csv", clear
list
assert x[3] == real("-1e308") & x[2] == . & x[4] == .
insheet using "`f'/big.csv", clear
import delimited "`f'/big.csv", bindquote(strict) clear
