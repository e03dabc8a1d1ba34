* cond(): a missing condition counts as true, unless a fourth value is given for it
display cond(0, "a", "b") " " cond(1, "a", "b") " " cond(., "s", "t") " " cond(., "s", "t", "u")
display cond(0, "s", "t", "u") " " cond(-2, "s", "t", "u") " [" cond(0, "s", "") "]"
display cond(., 1, 2) " " cond(., 1, 2, 3) " " cond(0, 1, 2, 3) " " cond(.a, 1, 2, 3) " " cond(5, .a, 2)
* the chosen value keeps its own missing code
display cond(0, 1, .z) " " cond(., .b, 2, .c)
* inrange(): a missing bound is no bound; a missing value is never in range
display inrange(5, ., 3) inrange(5, ., .) inrange(., 1, 9) inrange(5, 9, 1) inrange(5, 1, 9) inrange(.a, ., .)
display inrange(3, 3, 3) inrange(3, 4, .) inrange(3, ., 2) inrange(-1e300, ., 0)
display inrange("b", "a", "c") inrange("b", "", "a") inrange("", "", "") inrange("abc", "ab", "") inrange("ab", "abc", "")
* inlist(): exact equality, a missing code equals only itself
display inlist(.a, 1, .a) inlist(., .a) inlist(2, 1, 2, 3) inlist(0.1 + 0.2, 0.3) inlist(4, 1, 2, 3)
display inlist("b", "a", "b") inlist("c", "a", "b") inlist("", "a", "") inlist("ab", "abc", "a")
* recode(): the first cut point at or above x; irecode(): its position from 0
display recode(5, 1, 4, 7) recode(9, 1, 4, 7) recode(0, 1, 4, 7) recode(4, 1, 4, 7) " " recode(5, 4, 1, 7) " " recode(.b, 1, 2)
display recode(5, 1, .a) " " recode(5, 1, ., 3) " " recode(5, 1, 2, .)
display irecode(5, 1, 4, 7) irecode(9, 1, 4, 7) irecode(0, 1, 4, 7) irecode(1, 1, 4, 7) irecode(2, 1) " " irecode(., 1, 2) " " irecode(2, 3, 1) " " irecode(.a, 1)
* clip(): a missing bound is no bound
display clip(5, 1, 3) clip(5, ., 3) clip(0, 1, .) clip(2, 1, 3) clip(0, 1, 3) " " clip(5, 3, 1) " " clip(.c, 1, 3) " " clip(7, ., .)
* chop(): rounds to a whole number closer than the tolerance
display chop(2.9999999, 1e-6) " " chop(2.5, 0.6) " " chop(2.4, -1) " " chop(2.4, .) " " chop(.a, 1) " " chop(-2.5, 0.6) " " chop(2.9, 0.01) " " chop(3, 0)
* reldif(): equal values give 0, equal missing codes too from version 8
display reldif(., .) " " reldif(.a, .a) " " reldif(1, 3) " " reldif(3, .) " " reldif(.a, .b) " " reldif(-1, 1)
version 7: display reldif(., .) " " reldif(2, 2)
* replay(): outside a program there is no command line
display replay()
program define rp
    display replay()
end
rp
rp , level(90)
rp   ,
rp x
rp   
* the selection functions over observations
set obs 5
generate x = _n
replace x = . in 4
generate y = cond(x > 2, x * 10, -x, 99)
generate r = recode(x, 2, 4)
generate i = irecode(x, 2, 4)
generate c = clip(x, 2, 4)
generate n = inrange(x, 2, .)
generate l = inlist(x, 1, 3, .)
generate str5 s = cond(x > 2, "big", "small")
generate str5 t = cond(x - 1, "other", "one", "?")
generate u = inlist(s, "big", "?") + inrange(t, "o", "oz")
list, noobs sep(0)
* argument counts and types
display cond(1, 2)
display cond(1, 2, 3, 4, 5)
display cond("a", 1, 2)
display cond(1, "a", 2)
display cond(1, 2, "a")
display inrange(1, 2)
display inrange(1, "a", "b")
display inlist(1)
display inlist(1, 2, "a")
display inlist("a", 1)
display recode(1, 2)
display irecode(1)
display clip(1, 2)
display chop(1)
display reldif(1)
display replay(1)
