* _sfevdstd: element (j, i) of the result is the sum over k and l of
* z_k[r,.] Sig_kl z_l[r,.]', r = (i-1) eqs + j, with
* Sig_kl = G_k V2 G_l' + (S # J A_k J') Sig0 (S # J A_l J')'
matrix bigj = (1,.5\0,1)
matrix svari = (1,0\.2,1)
matrix biga0 = (.5,.1\0,.3)
matrix biga1 = (.2,0\.1,.4)
matrix svarg0 = (1,0\0,1\.3,.2\.1,.5)
matrix svarg1 = (.2,.4\.1,0\0,.3\.5,.1)
matrix V2 = (1,.2\.2,2)
matrix svarsig0 = I(4) + J(4,4,.1)
matrix svarz0 = (1,2,0,1\0,1,1,0\2,0,1,1\1,1,1,1)
matrix svarz1 = (0,1,2,0\1,0,0,1\1,1,0,2\0,2,1,0)
matrix res = (7,1\2,7)
local o biga(biga) svari(svari) svarmid(w1) tempa(w2) bigj(bigj) tempb(w3) v2(V2) svarg(svarg) tempc(w4) svarq4j(w5) svarsighb(w6) svarq4i(w7) svarsig0(svarsig0) svarz(svarz) tempd(w8) tempe(w9) worka(w10) workb(w11) workc(w12)
_sfevdstd, stdsfevdm(res) `o' eqs(2) im1(1)
matrix ref = J(2,2,0)
forvalues i = 1/2 {
	forvalues j = 1/2 {
		local r = (`i'-1)*2 + `j'
		forvalues k = 0/1 {
			forvalues l = 0/1 {
				matrix sk = svari # (bigj*biga`k'*bigj')
				matrix sl = svari # (bigj*biga`l'*bigj')
				matrix sig = svarg`k'*V2*svarg`l'' + sk*svarsig0*sl'
				matrix q = svarz`k'[`r',1..4]*sig*svarz`l'[`r',1..4]'
				matrix ref[`j',`i'] = ref[`j',`i'] + q[1,1]
			}
		}
	}
}
display mreldif(res, ref) < 1e-14
matrix list res
* im1(0): only the terms of step 0
_sfevdstd, stdsfevdm(res) `o' eqs(2) im1(0)
matrix sk = svari # (bigj*biga0*bigj')
matrix sig = svarg0*V2*svarg0' + sk*svarsig0*sk'
matrix q = svarz0*sig*svarz0'
matrix ref = (q[1,1], q[3,3] \ q[2,2], q[4,4])
display mreldif(res, ref) < 1e-14
matrix dir
* rows of S times rows of J must match the rows of svarg0, and each z must
* have a row for every pair; the result must hold eqs x eqs
matrix svari = (1,0)
_sfevdstd, stdsfevdm(res) `o' eqs(2) im1(0)
matrix svari = (1,0\.2,1)
matrix svarz1 = (0,1,2,0\1,0,0,1\1,1,0,2)
_sfevdstd, stdsfevdm(res) `o' eqs(2) im1(1)
matrix res2 = (0,0)
_sfevdstd, stdsfevdm(res2) `o' eqs(2) im1(0)
matrix res2 = J(2,2,0)
_sfevdstd, stdsfevdm(res2) `o' eqs(2) im1(0)
_sfevdstd, stdsfevdm(res) `o' eqs(2) im1(2)
_sfevdstd, stdsfevdm(res) `o' eqs(2)
_sfevdstd, stdsfevdm(res) `o' eqs(0) im1(0)
_sfevdstd, stdsfevdm(res) `o' eqs(2) im1(0) more
matrix dir
