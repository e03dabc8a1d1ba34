* _fevdstd: one horizon of the FEVD and its delta-method variance, called
* for horizons 1, 2, ... with the running sums (mse, omega_s, z3_i, z6_i)
* kept by the caller; checked against the same sums by the matrix command
matrix et1 = (1,0)
matrix et2 = (0,1)
matrix phi0 = I(2)
matrix phi1 = (.5,.1\.2,.4)
matrix sigu = (1,.3\.3,2)
matrix gname0 = (1,0\0,1\.5,.2\.1,.3)
matrix gname1 = (.2,.1\0,.4\.3,0\1,.5)
matrix dname = (1,0,.2\0,1,0\.5,.5,1\.1,0,.3)
matrix hname = (.3,1,0\0,.2,1\1,0,.4\.2,.2,.2)
matrix theta0 = (1,0\.4,1)
matrix theta1 = (.6,.2\.1,.3)
matrix P = (1,0\.3,1.2)
matrix V2 = (2,.5\.5,1)
matrix sigsig = (1,.2,0\.2,1,.1\0,.1,1)
foreach m in mse rmse {
	matrix `m' = (0\0)
}
foreach m in omegas omega omegaerr roms rom roe {
	matrix `m' = (0,0\0,0)
}
forvalues i = 1/2 {
	matrix z3_`i' = (0,0)
	matrix rz3`i' = (0,0)
	matrix z6_`i' = (0,0,0)
	matrix rz6`i' = (0,0,0)
}
program fevd_ref
	args im1
	forvalues i = 1/2 {
		matrix zp2a = et`i' * phi`im1'
		matrix zp2 = zp2a * sigu
		matrix q = zp2*zp2a'
		matrix rmse[`i',1] = rmse[`i',1] + el(q,1,1)
		matrix rz3`i' = rz3`i' + (zp2 # et`i') * gname`im1'
		matrix rz6`i' = rz6`i' + (zp2a # zp2a) * dname
		forvalues j = 1/2 {
			matrix q = et`i'*theta`im1'*et`j''
			scalar x = el(q,1,1)
			matrix roms[`i',`j'] = roms[`i',`j'] + x^2
			scalar m = el(rmse,`i',1)
			matrix rom[`i',`j'] = el(roms,`i',`j')/m
			matrix z1 = (0,0)
			matrix z4 = (0,0,0)
			scalar S = 0
			forvalues k = 0/`im1' {
				matrix zp0 = et`i'*phi`k'
				matrix q = zp0*P*et`j''
				scalar y = el(q,1,1)
				matrix z1 = z1 + y*((et`j'*P') # et`i')*gname`k'
				matrix z4 = z4 + y*(et`j' # zp0)*hname
				scalar S = S + y^2
			}
			matrix ld = (m*z1 - S*rz3`i')*2/m^2
			matrix db = (2*m*z4 - S*rz6`i')/m^2
			matrix q = ld*V2*ld' + db*sigsig*db'
			matrix roe[`i',`j'] = q[1,1]
		}
	}
end
local w zp2a(w1) ftempa(w2) zp2(w3) ftempb(w4) ftempc(w5) ftempd(w6) worka(w7) z1name(w8) z4name(w9) zp0name(w10) ftempe(w11) ftempf(w12) ftempg(w13) littled(w14) dbar(w15) workb(w16) workc(w17)
local o et(et) phi(phi) sigu(sigu) mse(mse) z3(z3_) gname(gname) k2p(2) ksum(3) dname(dname) z6(z6_) theta(theta) omegas(omegas) omegab(omega) pname(P) hname(hname) v2(V2) sigsig(sigsig) omegaerr(omegaerr)
forvalues h = 1/2 {
	local im1 = `h' - 1
	_fevdstd, `w' `o' eqs(2) im1(`im1')
	fevd_ref `im1'
	display "horizon `h': " mreldif(mse, rmse) < 1e-15 " " mreldif(omegas, roms) < 1e-15 " " mreldif(omega, rom) < 1e-15 " " mreldif(omegaerr, roe) < 1e-13 " " mreldif(z3_1, rz31) < 1e-15 " " mreldif(z6_2, rz62) < 1e-15
}
matrix list omega
matrix list omegaerr
matrix dir
* a horizon whose forecast error variance is zero stops
matrix phi0 = J(2,2,0)
matrix mse = (0\0)
_fevdstd, `w' `o' eqs(2) im1(0)
* shapes, storage and options
matrix phi0 = I(2)
_fevdstd, `w' `o' eqs(3) im1(0)
matrix omegaerr = J(2,2,0)
_fevdstd, `w' `o' eqs(2) im1(0)
matrix omegaerr = (0,0\0,0)
matrix et2 = (0,1,0)
_fevdstd, `w' `o' eqs(2) im1(0)
matrix et2 = (0,1)
_fevdstd, `w' `o' eqs(2) im1(2)
_fevdstd, `w' `o' eqs(2) im1(-1)
_fevdstd, `w' `o' eqs(2)
_fevdstd x, `w' `o' eqs(2) im1(0)
_fevdst, `w' `o' eqs(2) im1(0) extra
matrix dir
