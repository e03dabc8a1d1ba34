* Programs read factor-variable varlists through syntax varlist(fv): the
* varlist macro holds the terms as typed and s(fvops) says operators were used
set obs 4
generate a = mod(_n - 1, 3) + 1
generate b = mod(_n, 2) + 1
generate c = 1
generate x = _n * 1.5
generate t = _n
generate str3 s = "u"
sort t
char _dta[_TStvar] t
program define fvshow
  syntax [varlist(fv ts default=none)] [if] [in]
  display `"varlist=[`varlist'] if=[`if'] in=[`in'] fvops=[`s(fvops)'] tsops=[`s(tsops)']"'
end
fvshow i.a x
fvshow x a
fvshow ib2.a ib(last).b ibn.c
fvshow i(1 3).a i.a#c.x
fvshow a##b##c
fvshow i.a#i.a c.x#c.x
fvshow o.x i.(a b)
fvshow (x a) (i.b) c
fvshow L.x L(1/2).a
* an operator group rebuilds each of its terms with each of its operators
fvshow L(1/2).(x b)
fvshow L(1/2).(a##c.x)
fvshow D.(L.x) L.(ib2.a)
fvshow D.(a#c.x)
fvshow i.a if x > 2 in 1/3
fvshow a*
fvshow
* errors keep the system's messages; a strL is a string as a str# is
fvshow i.s
generate strL sl = "u"
fvshow i.sl
fvshow L.s
fvshow L.sl
fvshow i.a#sl
drop sl
fvshow x/a
fvshow a|b
fvshow i.nosuch
fvshow D.i.a
fvshow i.a#D.i.a
fvshow (x a
* a plain varlist refuses the notation
program define plainshow
  syntax varlist
  display "`varlist'"
end
plainshow i.a
plainshow a b
* min and max count terms; the type check looks at the variables
program define twoterms
  syntax varlist(fv min=2 max=3 numeric)
  display "`varlist'"
end
twoterms i.a
twoterms a##b
twoterms a##b##c
twoterms i.a s
* the anova form takes / and |
program define anovashow
  syntax varlist(fvanova)
  display "`varlist'"
end
anovashow a / b|a
anovashow x b / a
* markout reads the variables under the terms
generate byte touse = 1
replace a = . in 2
markout touse i.a#c.x
list touse
* list refuses factor-variable columns; summarize shows one row per level
list i.a
summarize i.a
* user-defined contrasts in braces: one factor or interaction term, then numbers
fvshow {a 1 -1 0} x
fvshow {a#b 1 -1}
fvshow {a 1 -1}#b
fvshow {a 1 x}
fvshow {a b 1}
fvshow {a##b 1}
fvshow {a@b 1}
fvshow {c.x 1}
fvshow {a 1
fvshow {a-b 1}
* a varlist option may take the notation too
program define optshow
  syntax varlist(fv) [, Over(varlist fv) Plain(varlist)]
  display "varlist=[`varlist'] over=[`over'] plain=[`plain'] fvops=[`s(fvops)']"
end
optshow x, over(a##c.x)
optshow i.a, over(x)
optshow x, plain(i.a)
