* two panels of four times; the sample is times 3 and 4
set obs 8
generate long id = ceil(_n / 4)
generate long t = _n - 4 * (id - 1)
generate y = _n
generate x = t
generate byte touse = t >= 3
local zv y y y
local tm 3 4 4
local lv 2 2 3
local ind x
local common zimat(Zi) zivars(zv) timac(tm) lvmac(lv) indmac(ind) touse(touse) ivar(id) tvar(t) imax(2) tmin(3) tmax(4) lags(1) zwords(3) indwords(1)
* Z'v summed over the panels: (3,8,4,25) + (35,48,40,53)
_xtzv y, `common' zvname(ZV)
matrix list ZV
* (Z'e)(Z'e)' and the last panel's Z'e
_xta2 y, `common' a2name(A2) hzname(hz)
matrix list A2
matrix list hz
* e'He with the tridiagonal H: 13 + 57; W'e and Z'He
local w x
_xtwhw y, `common' zhname(ZH) wwname(WW) hwname(hw) wtname(wt) wvmac(w) wwords(1)
display r(wHw)
matrix list WW
matrix list ZH
* the rank-one H of res1(): the sum of squared (e'r) over the panels
_xtwhw y, `common' zhname(ZH) wwname(WW) wvmac(w) wwords(1) res1(x)
display r(wHw)
* one residual in a panel: H is 1 x 1
replace touse = t == 4
_xtwhw y, `common' zhname(ZH) wwname(WW) wvmac(w) wwords(1)
display r(wHw)
replace touse = t >= 3
* Z'W, Z'y and Z'HZ
_xtzw y, `common' aname(A) zwname(ZW) zyname(ZY) hzname(hz2) hztname(hzt) zitname(zit) wvmac(w) wwords(1)
matrix list A
matrix list ZW
matrix list ZY
* a lag that reaches into the previous panel
local lv 2 2 4
capture noisily _xtzv y, `common' zvname(ZV)
display _rc
local lv 2 2 3
* a list longer than its declared count
capture noisily _xtzv y, zimat(Zi) zivars(zv) timac(tm) lvmac(lv) touse(touse) ivar(id) tvar(t) imax(2) tmin(3) tmax(4) lags(1) zwords(2) zvname(ZV)
display _rc
* the panels must start at 1 and go up to imax
replace id = id + 1
capture noisily _xtzv y, `common' zvname(ZV)
display _rc
replace id = id - 1
capture noisily _xtzv y, zimat(Zi) zivars(zv) timac(tm) lvmac(lv) touse(touse) ivar(id) tvar(t) imax(3) tmin(3) tmax(4) lags(1) zwords(3) zvname(ZV)
display _rc
* lists of different lengths, wrong types, a missing option
local tm 3 4
capture noisily _xtzv y, `common' zvname(ZV)
display _rc
local tm 3 4 four
capture noisily _xtzv y, `common' zvname(ZV)
display _rc
local tm 3 4 4
generate double id2 = id
capture noisily _xtzv y, zimat(Zi) zivars(zv) timac(tm) lvmac(lv) touse(touse) ivar(id2) tvar(t) imax(2) tmin(3) tmax(4) lags(1) zwords(3) zvname(ZV)
display _rc
capture noisily _xtzv y, zimat(Zi) zivars(zv) timac(tm) lvmac(lv) touse(touse) ivar(id) tvar(t) tmin(3) tmax(4) lags(1) zwords(3) zvname(ZV)
display _rc
* the entry points of an older command file
capture noisily _xtarm
display _rc
