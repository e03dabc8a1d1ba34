* Every count kind on every kind of cell: numbers (an extended missing
* among them), str# and strL, each expand starting from the same three
* observations; copies follow their sources' order at the end
set obs 3
generate double x = 1.5
replace x = -2 in 2
replace x = .a in 3
generate str3 s = "a"
replace s = "" in 2
replace s = "c c" in 3
generate strL L = "first"
replace L = "" in 2
replace L = "third " + "x" * 30 in 3
generate c = 3
replace c = -1 in 2
replace c = 1.6 in 3
* a zero count
preserve
expand 0
list, noobs sep(0)
restore
* a count of one
preserve
expand 1
list, noobs sep(0)
restore
* a fraction, rounded
preserve
expand 2.7
list, noobs sep(0)
restore
* missing
preserve
expand .
list, noobs sep(0)
restore
* negative
preserve
expand -1
list, noobs sep(0)
restore
* a count read from a variable: 3, -1 and 1.6
preserve
expand c, generate(dup)
list, noobs sep(0)
* each copied strL holds its own reference: changing one leaves its source
replace L = "changed" in 4
list L in 1/5, noobs sep(0)
restore
* a count that the per-observation evaluator gives, with if and in
preserve
expand cond(_n == 2, 4, 2) if s != "c c" in 2/3
list, noobs sep(0)
restore
* a refused expand leaves the data, the new variable and the sort order
sort x
expand 600, generate(dup)
describe, short
list, noobs sep(0)
expand 2
describe, short
