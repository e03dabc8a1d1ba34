* graph7: plot types, the shared options, saving() and the repeated command
set obs 20
gen x = _n
gen y = mod(_n * 7, 11)
gen g = _n > 10
label variable y "Yvar"
* One variable draws a histogram, two a twoway plot; r() holds the maps.
gr7 y
return list
gr7 y x
return list
display "$S_G1" " $S_G2"
* Sizes
gr7 y x, ysize(25)
gr7 y x, xsize(.4)
gr7 y x, ysize(.5) xsize(20)
* saving() adds .gph; a second run without replace keeps the first file, and
* so does a failed plot with replace.
local d "`c(tmpdir)'"
capture erase "`d'/fig.gph"
gr7 y x, saving("`d'/fig")
checksum "`d'/fig.gph"
local sum = r(checksum)
gr7 y, saving("`d'/fig")
gr7 y, saving("`d'/fig", replace) log
checksum "`d'/fig.gph"
display r(checksum) == `sum'
gr7 y x, saving("`d'/fig", replace) bin(5)
gr7 y, saving("`d'/fig", replace) bin(3)
checksum "`d'/fig.gph"
display r(checksum) != `sum'
erase "`d'/fig.gph"
* title() is b1title(): the same records.
gr7 y x, title(Hello) saving("`d'/t1")
gr7 y x, b1title(Hello) saving("`d'/t2")
checksum "`d'/t1.gph"
local s1 = r(checksum)
checksum "`d'/t2.gph"
display r(checksum) == `s1'
erase "`d'/t1.gph"
erase "`d'/t2.gph"
* The bare command repeats the last one and records it as graph ...
gr7 y x, twoway ylabel(0 5 20)
display r(ymax)
graph7
display r(ymax)
#review 4
* Histogram options
gr7 y, bin(51)
gr7 y, bin(1)
gr7 y, normal(0,0)
gr7 y, normal(1)
gr7 y, log
gr7 y, bin(2) freq percent
display r(ymax)
gr7 y, bin(2) percent
display r(ymax)
gr7 x, bin(4)
display r(xmin) " " r(xmax) " " r(ymax)
gr7 y, normal(5, 2) density(10)
* Twoway axes and options
gr7 y x, yscale(0)
gr7 y x, yscale(0, 100)
display r(ymin) " " r(ymax)
gr7 y x, ylabel
display r(ymin) " " r(ymax)
gr7 y x, ylog
gr7 y x, jitter(31)
gr7 y x, connect(||)
gr7 y x, connect(l[x])
gr7 y x, connect(l[--------])
gr7 y x, connect(s) bands(2)
gr7 y x, connect(m) symbol(i)
gr7 y x, symbol(Q)
gr7 y x, symbol([nosuchvar])
gr7 y x, pen(1x)
gr7 y x, key1(s(O) s(S))
gr7 y x, key1("Men" s(O) p(3)) psize(801)
gr7 y x x, rescale ylabel
gr7 y x x, rescale connect(l.) symbol(.[_n])
gr7 y x, twoway box rbox oneway border
* by(): sorted data only; Rescale and totals give panels.
gr7 y x, by(y)
gr7 y x, by(g) total Rescale
display r(xmin) " " r(xmax)
gr7 y, by(g) total
* Other plot types
gr7 y x, bar
return list
gr7 y x, bar stack by(g) total
gr7 y x, bar means noaxis alt
gr7 y x, box
return list
gr7 y x, box by(g) vwidth root total
gr7 y x, bar shading(5)
gr7 y x, bbox(0 0 100 100 10 10)
gr7 y x, bbox(0 0 100 100 10 10 2)
gr7 y x, bbox(0 0 11531 16000 460 220 0)
return list
gr7 y x g, oneway box by(g)
display r(xmin) " " r(xmax)
gr7 y x, oneway jitter(21)
gr7 y x g, matrix half label
return list
gr7 y x, matrix connect(J)
gr7 y x g, pie by(g) total accumulate
gr7 y, pie
gr7 y x, star select(0)
gr7 y x, star select(3, 2)
gr7 y x, star select(1)
gr7 y x g, star label(g) select(1, 20)
gr7 y, matrix
* A constant y widens to v .. 2v + 1, a negative one to 2v - 1 .. v.
gen two = 2
gen neg = -3
gr7 two, box
display r(ymin) " " r(ymax)
gr7 neg, box
display r(ymin) " " r(ymax)
gr7 neg, bar means
display r(ymin) " " r(ymax)
* Three y scales take no y axis options.
gr7 y two neg x, rescale ylabel
* Under version 7 graph is graph7.
version 7: graph y x, oneway
graph y x, oneway
* A constant variable: histogram bins over v to v + 1, oneway scale v to
* v + 1; a pie of sums at or below zero draws nothing.
gen three = 3
gr7 three
display r(xmin) " " r(xmax) " " r(ymax)
gr7 three, oneway
display r(xmin) " " r(xmax)
gr7 neg neg, pie
* Limits: 81 stars, 49 groups and a totals panel.
set obs 82
replace x = _n
gen k = mod(_n - 1, 50)
sort k
gr7 x k, star
gr7 x k in 1/81, star
gr7 x, box by(k) total
gr7 x in 1/49, box by(k) total
* A missing by-value ends the groups: after the last group it is left out,
* before another value the data are not sorted; empty strings come first
* and are left out too.
drop _all
set obs 6
gen x = _n
gen y = _n
gen m = cond(_n <= 2, 1, cond(_n <= 4, 2, .))
gen str1 e = cond(_n <= 2, "", "a")
gr7 y x, by(m) Rescale
display r(xmin) " " r(xmax)
gr7 y x, by(e) Rescale
display r(xmin) " " r(xmax)
replace m = 3 in 6
gr7 y x, by(m)
