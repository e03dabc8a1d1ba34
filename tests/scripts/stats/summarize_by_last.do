* Under by, what summarize leaves in r() and the numbered results is what
* its last group posted: each case below is checked against the same
* command run on the last group's observations alone (in 99/1200, the
* range the group has), value for value and bit for bit: meanonly or not,
* weights and an if. Groups of seven come first, then a
* last group of 1,302 observations; x has missing values, s is a string.
set obs 1200
generate long g = cond(_n <= 98, ceil(_n / 7), 15)
generate double x = mod(_n * 7919, 10007) / 3 + 1e8
replace x = . if mod(_n, 13) == 0
generate float y = mod(_n * 31, 17) / 7
generate w = 1 + mod(_n, 4)
generate str1 s = "a"
sort g
program define same_last
    * r() and _result() now are those of summarize with the rest of the
    * line, run on the observations of the range alone
    gettoken range 0 : 0
    local names : r(scalars)
    foreach n of local names {
        scalar _by_`n' = r(`n')
    }
    local slots 1 2 3 4 5 6 18
    foreach k of local slots {
        scalar _by_r`k' = _result(`k')
    }
    gettoken cmd 0 : 0, parse(",")
    quietly summarize `cmd' in `range' `0'
    local again : r(scalars)
    assert "`names'" == "`again'"
    foreach n of local names {
        assert scalar(_by_`n') == r(`n')
    }
    foreach k of local slots {
        assert scalar(_by_r`k') == _result(`k')
    }
end
foreach opts in "" ", meanonly" {
    foreach w in "" "[aw=w]" "[fw=w]" "[iw=w]" {
        foreach c in "" "if y > 1" {
            quietly by g: summarize x y `w' `c' `opts'
            same_last 99/1200 x y `w' `c' `opts'
        }
    }
}
* the last variable's results are posted, a string's too
quietly by g: summarize x s
same_last 99/1200 x s
return list
* an if that counts within the group
quietly by g: summarize x if _n <= 3
same_last 99/101 x
* a group whose weights are refused ends the run: r() keeps the group before
replace w = -1 in 50
quietly by g: summarize x [fw=w]
same_last 43/49 x [fw=w]
* the headers are still shown with meanonly, and nothing else
by g: summarize x if g >= 13, meanonly
display r(N) " " r(sum)
* Many observations: the groups' ends are found a long run of
* observations at a time and groups without weights or an if are summed
* a batch at a time; each group still starts where its header says, and
* r() is still the last group's alone: a group that ends where such a
* run ends, one of a single observation, one longer than a run, and a
* second by variable that splits the last group
drop _all
_dsasys Nmax 700001
set obs 640000
generate long g = 1 + (_n > 100000) + (_n > 262144) + (_n > 262145) + (_n > 300000) + (_n > 600000) + (_n > 600007)
generate byte h = _n > 620000
generate double x = mod(_n * 7919, 10007) / 3
replace x = . if mod(_n, 101) == 0
sort g h
by g: summarize x, meanonly
display r(N) " " r(sum)
same_last 600008/640000 x, meanonly
quietly by g: summarize x
same_last 600008/640000 x
quietly by g h: summarize x, meanonly
same_last 620001/640000 x, meanonly
by g h: summarize x if g >= 6, meanonly
display r(N) " " r(mean)
* Many small groups are stepped into many at a time and summed in batches
* of many groups: r() is still the last group's, whatever group ends a
* batch. Groups of two and three observations, y missing in some of them
* and in the whole last one, a last group of one observation; then groups
* of one observation each and one group of all.
drop _all
set obs 100000
generate long g = floor(_n / 2.7)
generate double x = mod(_n * 7919, 10007) / 3
generate float y = cond(mod(_n, 11) < 3, ., mod(_n * 31, 17) / 7)
replace y = . in -3/l
generate str2 s = "ab"
sort g
quietly by g: summarize x y, meanonly
same_last 100000/100000 x y, meanonly
quietly by g: summarize y x
same_last 100000/100000 y x
quietly by g: summarize x s, meanonly
same_last 100000/100000 x s, meanonly
replace g = g[_n - 1] in l
sort g
quietly by g: summarize x y
same_last 99998/100000 x y
quietly by g: summarize y, meanonly
same_last 99998/100000 y, meanonly
display r(N) " " r(sum)
generate long k = _n
quietly bysort k: summarize x y
same_last 100000/100000 x y
generate byte one = 1
quietly bysort one: summarize x y, meanonly
same_last 1/100000 x y, meanonly
display r(N) " " r(mean) " " r(min) " " r(max)
* The by variable summarized alone: groups of tied values, the last one
* all missing, then the last one of numbers
keep x
replace x = . in 1/5
sort x
quietly by x: summarize x, meanonly
same_last 99996/100000 x, meanonly
display r(N) " " r(sum)
drop in -5/l
quietly count if x == x[_N]
local f = _N - r(N) + 1
quietly by x: summarize x, meanonly
same_last `f'/`=_N' x, meanonly
display r(N) " " r(mean)
