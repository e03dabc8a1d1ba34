* Stripe elements rewritten in their standard form; an element that does
* not parse stays as it was and its code is the result
set obs 3
gen price = _n
gen weight = _n
gen length = _n
gen a = _n
gen lexp = _n
trelm
S = ("1.a#1.a", "x")
_msparse(S)
S
S = ("eq1:L.x", "1bn.a", "y")
_msparse(S)
S
S = ("o.x", "1.a")
_msparse(S, 1)
S
S = ("o.x", "1b.a#2o.b", "3bn.c")
_msparse(S, -1)
S
S = ("1b.a", "x")
_msparse(S, -2)
S
S = J(0, 0, "")
_msparse(S)
end

* With check: factor variables and interactions are refused, silently or
* with their message; accepted elements keep their own text
trelm
S = ("1.a")
_msparse(S, 0, 0, 1)
_msparse(S, 0, 1, 1)
S = ("x", "1.a#c.x", "L.y")
_msparse(S, 0, 1, 1)
S
S = ("L.x", "eq:y")
_msparse(S, 0, 0, 1)
S
end

* Abbreviations replaced by the full variable names
trelm
s = "pri"
_ov_ms_unab(s)
s
s = "L.wei"
_ov_ms_unab(s)
s
s = "2.a#c.len"
_ov_ms_unab(s)
s
s = "eq1:pri"
_ov_ms_unab(s)
s
s = "le"
_ov_ms_unab(s)
s
_ov_ms_unab(s, 1)
s
s = "nosuch"
_ov_ms_unab(s, 1)
s = "1.a#1.a"
_ov_ms_unab(s)
s
end

* Errors of the stripe-element built-ins
trelm
_msparse(("x"), (1,2))
_msparse(("x"), "1")
_msparse(("x"), 0, 0, (1\1))
_msparse(1)
_ov_ms_unab(("x","y"))
_ov_ms_unab(1)
_ov_ms_unab("x", "1")
end
