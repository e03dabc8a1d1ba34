* _glqm_fl: the Poisson log likelihood at mu = 3, y = 2
set obs 1
gen y = 2
gen double xb = ln(3)
gen zu = 0
gen double lnf = .
gen double mu = .
_glqm_fl lnf mu, y(y) xb(xb) zu(zu) family(poiss) link(log)
list mu lnf
display 2*ln(3) - 3 - ln(2)
* binomial: y = 0 of n = 1 gets ln(1 - mu); mu = 1 gives -100
gen n = 1
replace y = 0
replace xb = 0
_glqm_fl lnf mu, y(y) xb(xb) zu(zu) family(binom) link(logit) denom(n)
display mu " " lnf " " ln(.5)
_glqm_fl lnf mu, y(y) xb(xb) zu(zu) family(binom) link(ident) denom(n)
replace xb = 1
_glqm_fl lnf mu, y(y) xb(xb) zu(zu) family(binom) link(ident) denom(n)
display lnf
* the means of the other links at eta = 0; recip and sprobit with s = 0 are missing
gen s = 2
foreach l in probit sprobit log cll ll ident {
    replace xb = 0
    quietly _glqm_fl lnf mu, y(y) xb(xb) zu(zu) family(gauss) link(`l') st(s)
    display "`l'" _col(10) mu
}
_glqm_fl lnf mu, y(y) xb(xb) zu(zu) family(gauss) link(recip) st(s)
display mu
replace s = 0
_glqm_fl lnf mu, y(y) xb(xb) zu(zu) family(gauss) link(sprobit) st(s)
display mu " " lnf
* Gaussian and gamma log likelihoods; a negative gamma mean becomes .0001
replace s = 2
replace y = 1
_glqm_fl lnf mu, y(y) xb(xb) zu(zu) family(gauss) link(ident) st(s)
display lnf " " (-((1/2)^2 + ln(2*_pi*4))/2)
replace xb = -1
_glqm_fl lnf mu, y(y) xb(xb) zu(zu) family(gamma) link(ident) st(s)
display mu " " lnf
* link and family words picked by lv() with oth() and by fv()
drop _all
set obs 2
gen y = 1
gen xb = 0
gen zu = 0
gen double lnf = .
gen double mu = .
gen lv = _n
gen fv = _n
gen s = 1
matrix O = (1, 2)
_glqm_fl lnf mu, y(y) xb(xb) zu(zu) family(poiss gauss) link(log ident) lv(lv) oth(O) fv(fv) st(s)
list
* composite links: each cluster's sum of mean times coefficient
gen id = 1
gen ind = 1
gen co = 2
global HG_ind ind
global HG_co1 co
_glqm_fl lnf mu, y(y) xb(xb) zu(zu) family(poiss) link(log) comp(1) cluster(id)
list mu lnf
* errors
matrix O1 = (1)
_glqm_fl lnf mu, y(y) xb(xb) zu(zu) family(poiss) link(log ident) lv(lv) oth(O1)
_glqm_fl lnf mu, y(y) xb(xb) zu(zu) family(poiss) link(log) lv(lv)
_glqm_fl lnf mu, y(y) xb(xb) zu(zu) family(binom) link(log)
_glqm_fl lnf mu, y(y) xb(xb) zu(zu) family(gamma) link(log)
_glqm_fl lnf mu, y(y) xb(xb) zu(zu) family(poiss) link(sprobit)
_glqm_fl lnf mu, y(y) xb(xb) zu(zu) family(poiss) link(foo)
_glqm_fl lnf mu, y(y) xb(xb) zu(zu) family(foo) link(log)
_glqm_fl lnf mu, xb(xb) zu(zu) family(poiss) link(log)
_glqm_fl lnf, y(y) xb(xb) zu(zu) family(poiss) link(log)
global HG_ind
_glqm_fl lnf mu, y(y) xb(xb) zu(zu) family(poiss) link(log) comp(1) cluster(id)

* _glqm_ord: ordered logit with cuts -1 and 1 at eta = 0
drop _all
set obs 4
gen y = _n
replace y = 9 in 4
gen xb = 0
gen c1 = -1
gen c2 = 1
gen zu = 0
gen double lnf = .
matrix OL = (0)
matrix NR = (3)
matrix RS = (1 \ 2 \ 3)
_glqm_ord lnf, y(y) xb(xb c1 c2) zu(zu) nlog(1) link(ologit) olog(OL) nresp(NR) resp(RS)
list y lnf
display ln(1 - invlogit(1)) " " ln(invlogit(1) - invlogit(-1))
_glqm_ord lnf, y(y) xb(xb c1 c2) zu(zu) nlog(1) link(oprobit) olog(OL) nresp(NR) resp(RS)
display lnf[2] " " ln(normal(1) - normal(-1))
_glqm_ord lnf, y(y) xb(xb c1 c2) zu(zu) nlog(1) link(bogus) olog(OL) nresp(NR) resp(RS)
_glqm_ord lnf, y(y) xb(xb c1 c2) zu(zu) nlog(1) link(soprobit) olog(OL) nresp(NR) resp(RS)
_glqm_ord lnf, y(y) xb(xb c1) zu(zu) nlog(1) link(ologit) olog(OL) nresp(NR) resp(RS)
_glqm_ord lnf, y(y) xb(xb c1 c2) zu(zu) nlog(2) link(ologit ologit) olog(OL) nresp(NR) resp(RS)
matrix RS2 = (1 \ 2)
_glqm_ord lnf, y(y) xb(xb c1 c2) zu(zu) nlog(1) link(ologit) olog(OL) nresp(NR) resp(RS2)
matrix OL2 = (0, 0)
matrix NR2 = (3, 3)
matrix RS3 = (1, 1 \ 2, 2 \ 3, 3)
_glqm_ord lnf, y(y) xb(xb c1 c2) zu(zu) nlog(2) link(ologit) olog(OL2) nresp(NR2) resp(RS3)
* _glqm_nom accepts anything and does nothing
_glqm_nom whatever, at(all)

* _glqm_lnu: two clusters of two, log weight ln .5 from the weight program
drop _all
set obs 4
gen id = _n
gen cl = ceil(_n/2)
gen double lintprv = -_n
gen double lfacprv = 0
foreach v in lintlv lprodlv lfaclv extra {
    gen double `v' = .
}
matrix M_nrfc = (1, 2 \ 1, 2)
matrix M_nip = (0, 0 \ 0, 2)
matrix M_ip = (0, 1)
matrix M_zps2 = (ln(.5), ln(.5))
global HG_adapt 0
global HG_lzpr lzprobf
local opts lintlv(lintlv) lintprv(lintprv) lprodlv(lprodlv) lfaclv(lfaclv) lfacprv(lfacprv) extra(extra) lnf(L) prvsort(id) sortlst(cl)
_glqm_lnu, levno(2) first(1) what(0) `opts'
list lprodlv lfaclv lintlv extra
* the second point adds exp(lfaclv + t): 1 + exp(-1) where lintprv fell by 1
replace lintprv = -2 in 1
matrix M_ip = (0, 2)
_glqm_lnu, levno(2) first(0) what(0) `opts'
list lprodlv lintlv extra in 2
display 1 + exp(-1)
* a sum beyond 500 is rescaled by extra
replace lintprv = 600 in 3
_glqm_lnu, levno(2) first(0) what(0) `opts'
list lfaclv lintlv extra in 4
* at level 3 an integral of 0 below is an overflow: lnf() missing, nothing changed
scalar L = 1
replace lintprv = 0 in 1
global HG_wt2 id
_glqm_lnu, levno(3) first(0) what(0) `opts'
display L
* level 3 folds the integrals below: (ln lintprv - lfacprv) times HG_wt2, then
* sums them in the clusters; lintprv and lfacprv are reset to 0
replace lintprv = exp(1)
matrix M_nrfc = (1, 2, 2 \ 1, 2, 2)
matrix M_nip = (0, 0, 0 \ 0, 2, 2)
matrix M_ip = (0, 1, 1)
_glqm_lnu, levno(3) first(1) what(0) `opts'
list lintprv lprodlv lfacprv
* counts read from the matrices are bounded
global HG_tprf 2
matrix M_nrfc = (1, 2, 3 \ 1, 1e9, 3)
replace lintprv = 1
_glqm_lnu, levno(3) first(0) what(1) `opts'
* errors
global HG_lzpr lzprobx
matrix M_nrfc = (1, 2 \ 1, 2)
_glqm_lnu, levno(2) first(0) what(0) `opts'
global HG_lzpr
_glqm_lnu, levno(2) first(0) what(0) `opts'
global HG_adapt x
_glqm_lnu, levno(2) first(0) what(0) `opts'
global HG_adapt
_glqm_lnu, levno(2) first(0) what(0) `opts'
global HG_adapt 0
global HG_lzpr lzprobf
global HG_tprf
_glqm_lnu, levno(2) first(0) what(1) `opts'
matrix drop M_ip
_glqm_lnu, levno(2) first(0) what(0) `opts'
_glqm_lnu, first(0) what(0) `opts'

* what(2): the point weights HG_p1 scaled by exp(extra), the last one the
* current point's exp(work + lprodlv + lfaclv)
drop _all
set obs 4
gen id = _n
gen cl = ceil(_n/2)
gen double lintprv = -_n
gen double lfacprv = 0
foreach v in lintlv lprodlv lfaclv extra {
    gen double `v' = .
}
gen double p1 = 1
gen double p2 = .
global HG_p1 p1
global HG_p2 p2
global HG_adapt 0
global HG_lzpr lzprobf
matrix M_nrfc = (1, 2 \ 1, 2)
matrix M_nip = (0, 0 \ 0, 2)
matrix M_ip = (0, 2)
matrix M_zps2 = (ln(.5), ln(.5))
matrix M_np = (0, 0)
local opts lintlv(lintlv) lintprv(lintprv) lprodlv(lprodlv) lfaclv(lfaclv) lfacprv(lfacprv) extra(extra) lnf(L) prvsort(id) sortlst(cl)
_glqm_lnu, levno(2) first(1) what(2) `opts'
list p1 p2
replace lintprv = 600 in 3
_glqm_lnu, levno(2) first(0) what(2) `opts'
list extra p1 p2
display exp(-103) " " exp(500)
* with M_np[1, levno] at least 1 the weight is the variable HG_p<n><i>
gen double lw = ln(.25)
global HG_p22 lw
matrix M_np = (0, 1)
replace lintprv = -_n
_glqm_lnu, levno(2) first(1) what(0) `opts'
display lfaclv[2] " " (-(-3 + ln(.25)))
* lzprobg sums the log weights of the level's latent variables, with the
* adaptive shift ln(HG_SD<j>) + (z_j^2 - HG_E<j><l>^2) / 2 for each
global HG_lzpr lzprobg
global HG_adapt 1
matrix M_nrfc = (1, 3 \ 1, 3)
matrix M_nip = (0, 0, 0 \ 0, 2, 3)
matrix M_ip = (0, 1, 2)
matrix M_zps3 = (ln(.2), ln(.3), ln(.5))
matrix M_znow = (1, 0)
gen sd1 = 2
gen sd2 = 1
gen e0 = 0
global HG_SD1 sd1
global HG_SD2 sd2
global HG_E11 e0
global HG_E21 e0
_glqm_lnu, levno(2) first(1) what(0) `opts'
display lfaclv[2] " " (-(-3 + ln(2) + ln(.5) + 1/2 + ln(.3)))
* lzprobm takes one log weight and the adaptive shifts of row 2's range
global HG_lzpr lzprobm
matrix M_nrfc = (1, 3 \ 1, 2)
_glqm_lnu, levno(2) first(1) what(0) `opts'
display lfaclv[2] " " (-(-3 + ln(.5) + ln(2) + 1/2))
matrix drop M_znow
_glqm_lnu, levno(2) first(1) what(0) `opts'
* what(1): the posterior moments of the level grow by the current point's
* weight times those of the level below
global HG_lzpr lzprobf
global HG_adapt 0
global HG_tprf 1
matrix M_nrfc = (1, 2 \ 1, 2)
matrix M_nip = (0, 0 \ 0, 2)
matrix M_ip = (0, 1)
matrix M_np = (0, 0)
gen double e2 = 1
gen double e1 = 2
gen double v2 = 10
gen double v1 = 20
global HG_E12 e2
global HG_E11 e1
global HG_V112 v2
global HG_V111 v1
_glqm_lnu, levno(2) first(1) what(1) `opts'
list e2 v2
global HG_V111
_glqm_lnu, levno(2) first(1) what(1) `opts'
