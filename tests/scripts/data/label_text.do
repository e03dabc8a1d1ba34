* Variable labels and the dataset label, each at most 80 characters.
set obs 1
generate a = 1
generate b = 2
generate c = 3
generate d = 4
generate e = 5
label variable a "A plain label"
label var b 01234567890123456789012345678901234567890123456789012345678901234567890123456789
label var c 01234567890123456789012345678901234567890123456789012345678901234567890123456789X
label variable d "éééééééééééééééééééééééééééééééééééééééééééééééééééééééééééééééééééééééééééééééé"
label variable e "ééééééééééééééééééééééééééééééééééééééééééééééééééééééééééééééééééééééééééééééééé"
label data "中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中"
tempfile f
quietly save `f'
describe using `f', nodate
* A word is a label too; no text, or an empty one, removes the label.
label variable a weight-in-kg
label variable b
label variable c ""
label variable d "中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中"
* Past 320 bytes the text is cut first at a character boundary.
label variable e "中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中中"
label data
quietly save `f', replace
describe using `f', nodate
* A "~" pattern names one variable.
label variable e~ "by pattern"
label data "A short dataset label"
quietly save `f', replace
describe using `f', nodate
* Errors.
label variable
label variable nosuch "x"
label variable a "one" "two"
label variable a one two
label data "one" two
