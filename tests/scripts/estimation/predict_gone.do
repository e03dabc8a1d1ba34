* _predict after a fit whose variable is gone (dropped, or renamed) says
* the variable is not found and makes nothing, with factor variables and
* interactions as with plain regressors: a missing column is never read as
* zeros.
set obs 30
gen x1 = mod(7*_n, 11)/3
gen x2 = mod(3*_n, 8)/2
gen a = 1 + mod(_n, 3)
gen b = 1 + mod(_n, 2)
gen y = x1 + a + mod(3*_n, 5)
gen yb = mod(5*_n, 7) > 2
gen yo = 1 + (mod(5*_n, 7) > 2) + (mod(3*_n, 5) > 2)
gen t = 1 + mod(7*_n, 13)
gen d = mod(_n, 4) > 0
gen c = cond(mod(_n, 5) == 0, 1, 0)
tempfile base
quietly save `base'
_regress y x1 i.a
drop x1
_predict double p
confirm new variable p
use `base', clear
quietly _logit yb c.x1#i.a
rename x1 z
_predict double p
* every estimator, each shape of term, the variable dropped or renamed:
* the fit's return code, then _predict's and whether p was made
foreach e in _regress _logit _probit _ologit _oprobit _tobit _cnreg _qreg cox {
  local dep y
  local opt
  if inlist("`e'", "_logit", "_probit") local dep yb
  if inlist("`e'", "_ologit", "_oprobit") local dep yo
  if "`e'" == "_tobit" local opt , ll(3)
  if "`e'" == "_cnreg" local opt , censored(c)
  if "`e'" == "cox" {
    local dep t
    local opt , dead(d)
  }
  foreach m in "x1 x2" "x1 i.a" "ib3.a x1" "c.x1#i.a" "i.a##i.b" "c.x1##c.x2" {
    local gone = cond("`m'" == "i.a##i.b", "b", "x1")
    local line
    foreach how in drop rename {
      use `base', clear
      capture quietly `e' `dep' `m' `opt'
      local fit = _rc
      if "`how'" == "drop" drop `gone'
      else rename `gone' z
      capture _predict double p
      local rc = _rc
      capture confirm variable p
      local line `line' `how' `fit'/`rc'/`=_rc == 0'
    }
    di %-9s "`e'" %-12s "`m'" " `gone': `line'"
  }
}
* _anova10 names its terms its own way
foreach m in "x1, continuous(x1)" "a x1, continuous(x1)" "a b a*b" {
  local gone = cond("`m'" == "a b a*b", "b", "x1")
  local line
  foreach how in drop rename {
    use `base', clear
    capture quietly _anova10 y `m'
    local fit = _rc
    if "`how'" == "drop" drop `gone'
    else rename `gone' z
    capture _predict double p
    local rc = _rc
    capture confirm variable p
    local line `line' `how' `fit'/`rc'/`=_rc == 0'
  }
  di %-9s "_anova10" %-21s "`m'" " `gone': `line'"
}
* a name that now abbreviates a variable: x1 renamed to a longer name, or
* dropped beside x10, is read through the abbreviation by every shape of
* term alike, giving what the fit predicts from that variable's values;
* an ambiguous name, or any abbreviation while varabbrev is off, is refused;
* a name that now finds a string variable (x1 dropped beside a string x1s,
* or a string made under x1's own name) is a type mismatch
use `base', clear
quietly _regress y c.x1#i.a
rename x1 x1_old
gen x10 = 1
_predict double p
drop x10
set varabbrev off
_predict double p
set varabbrev on
confirm new variable p
drop x1_old
gen str3 x1s = "abc"
_predict double p
confirm new variable p
* each line: how x1 came to abbreviate, the fit's return code, _predict's,
* and the number of observations whose prediction differs from the one
* made before, when x1 itself held those values (- when p was not made)
foreach e in _regress _logit _probit _ologit _oprobit _tobit _cnreg _qreg cox {
  local dep y
  local opt
  if inlist("`e'", "_logit", "_probit") local dep yb
  if inlist("`e'", "_ologit", "_oprobit") local dep yo
  if "`e'" == "_tobit" local opt , ll(3)
  if "`e'" == "_cnreg" local opt , censored(c)
  if "`e'" == "cox" {
    local dep t
    local opt , dead(d)
  }
  foreach m in "x1" "x1 i.a" "c.x1#i.a" {
    local line
    foreach how in longer beside ambiguous off strabbrev strsame {
      use `base', clear
      capture quietly `e' `dep' `m' `opt'
      local fit = _rc
      quietly gen x10 = mod(_n, 4) + 5
      if "`how'" == "beside" quietly replace x1 = x10
      quietly _predict double want
      if "`how'" == "beside" | substr("`how'", 1, 3) == "str" drop x1
      else rename x1 x1_old
      if "`how'" != "ambiguous" & "`how'" != "beside" drop x10
      if "`how'" == "strabbrev" quietly gen str3 x1s = "abc"
      if "`how'" == "strsame" quietly gen str3 x1 = "abc"
      if "`how'" == "off" set varabbrev off
      capture _predict double p
      local rc = _rc
      set varabbrev on
      capture confirm variable p
      local diff -
      if _rc == 0 {
        quietly count if p != want
        local diff = r(N)
      }
      local line `line' `how' `fit'/`rc'/`diff'
    }
    di %-9s "`e'" %-9s "`m'" ":`line'"
  }
}
* the saved models' names of the analyses of variance are found the same way
foreach f in "_anova10 y a x1, continuous(x1)" "_manova y x2 = i.a c.x1" {
  local line
  foreach how in longer beside ambiguous off strabbrev strsame {
    use `base', clear
    capture quietly `f'
    local fit = _rc
    quietly gen x10 = mod(_n, 4) + 5
    if "`how'" == "beside" quietly replace x1 = x10
    quietly _predict double want
    if "`how'" == "beside" | substr("`how'", 1, 3) == "str" drop x1
    else rename x1 x1_old
    if "`how'" != "ambiguous" & "`how'" != "beside" drop x10
    if "`how'" == "strabbrev" quietly gen str3 x1s = "abc"
    if "`how'" == "strsame" quietly gen str3 x1 = "abc"
    if "`how'" == "off" set varabbrev off
    capture _predict double p
    local rc = _rc
    set varabbrev on
    capture confirm variable p
    local diff -
    if _rc == 0 {
      quietly count if p != want
      local diff = r(N)
    }
    local line `line' `how' `fit'/`rc'/`diff'
  }
  di %-9s word("`f'", 1) ":`line'"
}
