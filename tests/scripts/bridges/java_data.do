* Java code reads and changes the dataset through com.orvel.xpi.Data.
* DataProbe runs the calls its args() name, separated by commas, and
* reports each call's result as the message of an exception without a
* stack: so each report ends in r(5100).
set obs 3
generate byte b = _n
generate str5 s = "ab"
generate double d = _n / 4
* Cells outside the data read as missing, null or empty
javacall DataProbe run, args(getNum 0 1, getNum 4 1, getNum 1 4, getNum 1 2, getNum 3 3, getStr 0 1, getStr 2 4, getStr 1 1, getStr 2 1, getFormattedValue 0 1 0, getVarName 0, getVarName 2, getVarLabel 9, getVarFormat 9)
* with debug on the refusals say why
set debug on
javacall DataProbe run, args(getStr 0 1, getStr 2 4, getStr 1 1, storeNum 2 1 5, storeStr 1 1 x, storeNum 1 0 5, addVarByte 1a)
set debug off
* A value that does not fit its variable's type promotes the variable
javacall DataProbe run, args(storeNum 1 1 1000, getNum 1 1, getNum 1 2)
local t : type b
display "`t'"
generate int i = 1
javacall DataProbe run, args(storeNum 4 2 0.5)
local t : type i
display "`t'"
set type double
generate int j = 1
generate float f = 1
javacall DataProbe run, args(storeNum 5 1 0.5, storeNum 6 1 2, getBestType 0.5)
local t : type j
local u : type f
display "`t' `u'"
set type float
* A text longer than its str# widens the variable, to strL past 2045 bytes
javacall DataProbe run, args(storeStr 2 1 "ten bytes!", getStr 2 1, storeStr 4 1 x)
local t : type s
display "`t'"
generate str5 r = "cd"
javacall DataProbe run, args(storeStrN 7 2 3000 z, getStrLen 7 2, getFormattedLen 7 2, getStr 7 1, getStr 7 3)
local t : type r
display "`t' " strlen(r[2])
list b s r in 1, noobs
* a binary strL has no text for Java, though its first bytes can be shown
tempfile f
file open h using `f', write binary
file write h %1bu (65) %1bu (0) %1bu (66)
file close h
generate strL bin = fileread("`f'")
set debug on
javacall DataProbe run, args(getStr 8 1, getFormattedValue 8 1 0)
set debug off
* The best type of a value, starting from byte
javacall DataProbe run, args(getBestType 100, getBestType 101, getBestType 40000, getBestType 3000000000, getBestType 0.5, getBestType ., getMissingValue)
* New variables are filled with missing values and stay after javacall
drop _all
set obs 3
generate x1 = 1
generate weight = 2
javacall DataProbe run, args(addVarDouble x, addVarDouble x, addVarStr s 0, addVarStr s 4, addVarStr t 2046, addVarStrL u, addVarByte v, addVarInt w, addVarLong y, addVarFloat z, addVarByte 1a, addVarByte int, getVarCount)
describe, short
describe
list, noobs
* A name that is no variable's, abbreviations included, is K + 1
javacall DataProbe run, args(getVarIndex x, getVarIndex x1, getVarIndex weight, getVarIndex wei, getVarIndex zz, getVarIndex "bad name", getVarCount)
* Observations are only ever added; the new ones are missing and out of
* the estimation sample
drop _all
set obs 4
generate y = _n
generate x = mod(_n, 3)
quietly _regress y x
count if e(sample)
javacall DataProbe run, args(getVarCount, getVarName 3, setObsTotal 3, setObsTotal 4, setObsTotal 6, getObsTotal, getNum 1 6)
count if e(sample)
count
* "(e)" cannot be dropped; a variable can, once
javacall DataProbe run, args(dropVar 3, dropVar 0, dropVar 1, getVarCount, getVarName 1)
describe, short
* Names, labels and formats
drop _all
set obs 2
generate byte b = _n - 1
generate str3 s = "abc"
label define yn 0 no 1 yes
label values b yn
javacall DataProbe run, args(renameVar 9 z, renameVar 1 s, renameVar 1 "bad name", renameVar 1 c, getVarName 1)
javacall DataProbe run, args(setVarLabel 9 x, setVarLabel 1 "Answer given", getVarLabel 1, setVarLabelN 2 90 L, getVarLabel 2)
javacall DataProbe run, args(setVarFormat 9 "%9.2f", setVarFormat 1 "%9s", setVarFormat 2 "%9.2f", setVarFormat 2 "%-5s", getVarFormat 2, setVarFormat 1 "%6.1f", getVarFormat 1, getFormattedValue 1 2 0, getFormattedValue 1 2 1, getFormattedValue 2 1 1)
describe
* A variable name made from a text: a valid name not in use, else null
javacall DataProbe run, args(makeVarName "My Var" 0, makeVarName "My Var" 1, makeVarName "2nd go" 0, makeVarName c 0, makeVarName "123" 0)
* Types, missing values and numbers written as texts
generate strL l = "long"
javacall DataProbe run, args(isVarTypeString 1, isVarTypeString 2, isVarTypeStr 2, isVarTypeStrL 2, isVarTypeStrL 3, isVarTypeString 3, isVarTypeStr 3, getStrVarWidth 2, getStrVarWidth 3, getStrVarWidth 1, getStrVarWidth 0, isVarTypeString 0, getMaxStrLength, getMaxVars)
javacall DataProbe run, args(isValueMissing ., isValueMissing 1, getRealOfString 3.5, getRealOfString ".", getRealOfString " 1e3", getRealOfString abc, getRealOfString "")
* What the javacall line parsed: its variable list, in range and if
* condition, or the whole dataset without them
drop _all
set obs 5
generate x = _n
generate w = 10 * _n
generate y = -_n
javacall DataProbe run x y if x > 2, args(isVarlistSpecified, getParsedVarCount, mapParsedVarIndex 1, mapParsedVarIndex 2, mapParsedVarIndex 3, getObsParsedIn1, getObsParsedIn2, ifTrueObs, isParsedIfTrue 0)
javacall DataProbe run in 2/4, args(isVarlistSpecified, getParsedVarCount, mapParsedVarIndex 2, getObsParsedIn1, getObsParsedIn2, ifTrueObs)
* dropVar leaves the parsed list without what the user typed
javacall DataProbe run x y, args(dropVar 2, getParsedVarCount, mapParsedVarIndex 1, getVarCount)
* With ui the Java method runs on a worker thread; each call is served by
* the main thread, and the method's result comes back
javacall DataProbe run y if y < -3, ui args(getNum 1 2, mapParsedVarIndex 1, ifTrueObs, storeNum 1 1 200, addVarStr t 3, storeStr 3 2 ui)
javacall DataProbe sum, ui
javacall DataProbe sum
list
* Texts cross by the caller's version: under 14 in UTF-8, so café is four
* characters in Java and five bytes in the dataset
drop _all
set obs 1
generate str10 s = ""
javacall DataProbe run, args(storeStr 1 1 café, getStr 1 1, getStrHex 1 1)
display strlen(s[1]) " " ustrlen(s[1])
* under 13 with charset latin1 one byte is one character: 0xE9 is é in
* Java and comes back as the byte 0xE9
version 13
set charset latin1
replace s = char(233) + "t" + char(233)
javacall DataProbe run, args(getStrHex 1 1, storeStr 1 1 `=char(233)')
display strlen(s[1]) " " (s[1] == char(233))
version 14
* A Trelm view follows its variables when Java drops one before them, in a
* preserve span too, and restore brings the dropped one back to its column
drop _all
set obs 3
generate x = _n
generate y = 10*_n
generate z = 100*_n
trelm: V = .; ov_view(V, ., "y z")
capture javacall DataProbe run, args(dropVar 1)
trelm: V
preserve
capture javacall DataProbe run, args(dropVar 1)
trelm: V
restore
trelm: V; V[1,1] = 7; V[1,2] = 8
list
* a text holding a byte 0 (U+0000 in Java) goes into a strL whole, as a
* binary value, which has no text for Java; a str# keeps the text before
* the byte 0, and a note says so
drop _all
set obs 1
generate str10 s = ""
generate strL L = ""
javacall DataProbe run, args(storeStrNul 1 1 ab cd, storeStrNul 2 1 ab cd, getStr 1 1, getStr 2 1)
display strlen(s[1]) " " strlen(L[1]) " " (L[1] == "ab" + char(0) + "cd")
