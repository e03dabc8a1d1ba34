* Every way the data grow past the limit on variables (120) or on
* observations (1,200) says which setting raises it: the refusal, the
* store's or a command's own, is followed by the paragraph on _dsasys Kmax
* or _dsasys Nmax. (obs_limit.do takes the readers and the commands whose
* observations stop at the limit.)
shell rm -f growlim_*
* Files one past each limit, written with the limits raised for the moment.
_dsasys Kmax 200
_dsasys Nmax 1202
set obs 1201
generate x = _n
quietly save growlim_n
quietly outsheet using growlim_n.csv
quietly xmlsave growlim_n
quietly fdasave growlim_n
drop _all
set obs 2
forvalues i = 1/121 {
	quietly generate v`i' = `i'
}
quietly save growlim_k
quietly outsheet using growlim_k.csv
quietly outfile using growlim_k.raw
quietly outfile using growlim_k.dct, dictionary
quietly xmlsave growlim_k
quietly fdasave growlim_k
keep v1
rename v1 extra
quietly save growlim_one
* a line of 121 one-digit columns and its infix dictionary
tempname f
file open `f' using growlim_k.txt, write
file write `f' "1111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111" _n
file close `f'
file open `f' using growlim_k.ifx, write
file write `f' "infix dictionary using growlim_k.txt {" _n
forvalues i = 1/121 {
	file write `f' "v`i' `i'-`i'" _n
}
file write `f' "}" _n
file close `f'
drop _all
_dsasys Kmax 120
_dsasys Nmax 1201
* The readers, of a file of 121 variables and of one of 1,201 observations.
local wide `" "use growlim_k" "insheet using growlim_k.csv" "insheet v1-v121 using growlim_k.csv" "import delimited using growlim_k.csv" "infile v1-v121 using growlim_k.raw" "infile using growlim_k.dct" "infix using growlim_k.ifx" "xmluse growlim_k" "fdause growlim_k" "import workbook ../../fixtures/xl/widest.xlsx" "'
local tall `" "import delimited using growlim_n.csv" "xmluse growlim_n" "fdause growlim_n" "import workbook ../../fixtures/xl/tall.xlsx" "'
* (quietly: the dictionary readers show the whole dictionary first)
foreach c in `wide' `tall' {
	display as text `"{hline 4} `c'"'
	capture noisily quietly `c', clear
	assert _N == 0 & c(k) == 0
}
infile x using growlim_n.csv, byvariable(1201) clear
* What grows the data in memory by a variable, with 120 of them.
set obs 1
forvalues i = 1/119 {
	quietly generate w`i' = `i'
}
generate s = "a"
local more `" "generate one_more = 1" "tostring w1, generate(w1s)" "encode s, generate(se)" "input z" "_append using growlim_one" "_merge using growlim_one" `"trelm: (void) ov_addvar("byte", "one_more")"' "fvrevar i.w1" "'
foreach c of local more {
	display as text `"{hline 4} `c'"'
	capture noisily `c'
	assert c(k) == 120 & _N == 1
}
* A posting of as many variables as the limit.
local names
forvalues i = 1/120 {
	local names `names' p`i'
}
tempname h
postfile `h' `names' using growlim_post
* A copy of more observations or variables than the limits now allow: the
* data come back once the limit is raised again.
_dsasys Kmax 200
generate one_more = 1
quietly snapshot save
drop _all
_dsasys Kmax 120
snapshot restore 1
_dsasys Kmax 200
snapshot restore 1
describe, short
drop _all
_dsasys Kmax 120
set obs 1000
preserve
drop _all
_dsasys Nmax 900
restore
_dsasys Nmax 1201
restore
display _N
* Trelm adds observations, and says after a command of its own which
* setting raises which limit.
drop _all
trelm: ov_addobs(1201)
trelm: _ov_limitnote(900)
trelm: _ov_limitnote(901)
trelm: _ov_limitnote(902)
trelm: _ov_limitnote("901")
shell rm -f growlim_*
