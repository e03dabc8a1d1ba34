* A plain variable read where the data hold no observation is missing, as
* a subscript outside the data is, whatever a dropped variable left there.
set obs 3
gen s = 200
drop s
gen t = 0
di _N
di t
di t[1]
local a = t
di "`a'"
local n = 0
while t < 500 & `n' < 3 {
    local ++n
}
di `n'
di missing(t) + (t == .)
drop _all
set obs 2
gen t = 7
drop in 1/2
di t
di t + 1
* A string variable reads as "".
drop _all
set obs 2
gen str5 u = "abc"
drop u
gen str5 w = ""
di _N
di "[" w "]"
di w == ""
di strlen(w)
* Inside the data the plain read is unchanged.
set obs 2
replace w = "x" in 1
replace w = "y" in 2
di "[" w "]"
drop _all
set obs 1
gen k = 4
di k * 2
