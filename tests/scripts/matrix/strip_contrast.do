* a base operator before a contrast operator: every term is scanned and stripped
set obs 6
gen a = mod(_n,3) + 1
gen b = mod(_n,2) + 1
gen x = _n
_strip_contrast ib2.a r.b
return list
_strip_contrast r.a x
return list
_strip_contrast i.a x
return list
_strip_contrast ib2.a x
return list
_strip_contrast r.a#b
return list
_strip_contrast a#b, nointeractions opt(over)
_strip_contrast i(1 2).a, contrast
return list
