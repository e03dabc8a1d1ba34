* Haplotype-pair model: one pair (1,2) with every parameter 0 gives
* log 2 - log 4; the denominator runs over (1,1), (1,2), (2,2) for J = 1
trelm
ll = J(1, 1, .)
sc = J(1, 2, .)
nh = J(1, 3, .)
_haplo_d2_work_u((1,1), (0,1,2), 0, J(0,1,.), 0, 0, 1, (2,1,0,0), ll, sc, nh)
ll, ln(2) - ln(4)
sc
nh
end

* The three pairs of J = 1 in one block: ll 0, every score entry 0
trelm
ll = J(3, 1, 9)
sc = J(3, 2, 9)
nh = J(3, 3, 9)
_haplo_d2_work_u((1,3), (0,1,1\0,1,2\0,2,2), J(3,1,0), J(0,1,.), J(3,1,0), 0, 1, (2,1,0,0), ll, sc, nh)
ll'
sc
end

* Order 0 writes ll only; score and nhess are neither checked nor written
trelm
ll = .
sc = J(2, 7, -1)
_haplo_d2_work_u((1,1), (0,1,2), 0, J(0,1,.), 0, 0, 1, (0,1,0,0), ll, sc, sc)
ll, ln(2) - ln(4)
sc
end

* The score against central differences of ll, and the negative Hessian
* against central differences of the score, with and without the identity
* flag and under each coding type
trelm
Obs = (1,2 \ 3,4 \ 5,5)
P = (0,1,2 \ 0,2,3 \ 0,1,1 \ 0,3,3 \ 0,2,2)
y = (0 \ 1 \ 0 \ .5 \ 1)
B = (.1,-.2 \ .3,.4 \ .2,.1 \ -.3,.2 \ .5,-.1)
theta = (.3, -.2)
real scalar fdcheck(real matrix Obs, real matrix P, real colvector y, real matrix B, real rowvector theta, real rowvector ctl)
{
	real matrix ll, sc, nh, Bp, Bm, llp, llm, scp, scm
	real scalar i, S, j, k, L, h, d, worst, pos
	real rowvector thp, thm
	L = 4
	h = 1e-5
	ll = J(5, 1, .); sc = J(5, L, .); nh = J(5, L*(L+1)/2, .)
	_haplo_d2_work_u(Obs, P, y, J(0,1,.), B, theta, (1,2), ctl, ll, sc, nh)
	worst = 0
	for (k = 1; k <= L; k++) {
		Bp = B; Bm = B; thp = theta; thm = theta
		if (k <= 2) { Bp[., k] = B[., k] :+ h; Bm[., k] = B[., k] :- h }
		else { thp[k-2] = theta[k-2] + h; thm[k-2] = theta[k-2] - h }
		llp = J(5, 1, .); llm = J(5, 1, .); scp = J(5, L, .); scm = J(5, L, .)
		_haplo_d2_work_u(Obs, P, y, J(0,1,.), Bp, thp, (1,2), (1, ctl[2..4]), llp, scp, nh)
		_haplo_d2_work_u(Obs, P, y, J(0,1,.), Bm, thm, (1,2), (1, ctl[2..4]), llm, scm, nh)
		for (i = 1; i <= 3; i++) {
			S = Obs[i, 2]
			d = abs((llp[S] - llm[S]) / (2*h) - sc[S, k])
			if (d > worst) worst = d
			for (j = 1; j <= L; j++) {
				pos = j <= k ? (j-1)*L - (j-1)*(j-2)/2 + k - j + 1 : (k-1)*L - (k-1)*(k-2)/2 + j - k + 1
				d = abs(-(scp[S, j] - scm[S, j]) / (2*h) - nh[S, pos])
				if (d > worst) worst = d
			}
		}
	}
	return(worst)
}
fdcheck(Obs, P, y, B, theta, (2, 1, 0, 0)) < 1e-8
fdcheck(Obs, P, y, B, theta, (2, 2, 0, 1)) < 1e-8
fdcheck(Obs, P, y, B, theta, (2, 3, 4, 0)) < 1e-8
fdcheck(Obs, P, y, B, theta, (2, 7, 0, 1)) < 1e-8
ll = J(5, 1, .); sc = J(5, 4, .); nh = J(5, 10, .)
_haplo_d2_work_u(Obs, P, y, J(0,1,.), B, theta, (1,2), (2,1,0,0), ll, sc, nh)
ll'
sc
end

* With an offset: its slot leads the score and the negative Hessian
trelm
ll = J(5, 1, .); sc = J(5, 5, .); nh = J(5, 15, .)
_haplo_d2_work_u(Obs, P, y, (.1\.2\.3\.4\.5), B, theta, (1,2), (2,1,0,0), ll, sc, nh)
ll'
sc
nh[(2,4,5), 1..5]
end

* Errors of the haplotype-pair model
trelm
_haplo_d2_work_u(Obs, P, y, J(0,1,.), B, theta, (1,2,3), (2,1,0,0), ll, sc, nh)
_haplo_d2_work_u(Obs, P, y, J(0,1,.), B[,1], theta, 1, (2,1,1,0), ll, sc, nh)
_haplo_d2_work_u((0,2), P, y, J(0,1,.), B, theta, (1,2), (2,1,0,0), ll, sc, nh)
_haplo_d2_work_u((2,1), P, y, J(0,1,.), B, theta, (1,2), (2,1,0,0), ll, sc, nh)
_haplo_d2_work_u((1,6), P, y, J(0,1,.), B, theta, (1,2), (2,1,0,0), ll, sc, nh)
sc = J(5, 4, .)
_haplo_d2_work_u(Obs, P, y, J(0,1,.), B, theta, (1,2), (2,1,0,0), ll, sc, J(5,3,.))
_haplo_d2_work_u(Obs, P, y, J(0,1,.), B, theta, (1,2), (1,1,0,0), ll, J(5,3,.), nh)
_haplo_d2_work_u(Obs, P, y, J(4,1,0), B, theta, (1,2), (2,1,0,0), ll, sc, nh)
_haplo_d2_work_u(Obs, P[,1..2], y, J(0,1,.), B, theta, (1,2), (2,1,0,0), ll, sc, nh)
_haplo_d2_work_u(Obs, P, y, J(0,1,.), B, theta, (1,2), (2,1,0), ll, sc, nh)
_haplo_d2_work_u(Obs, P, y, J(0,1,.), B, theta, (1,2), (2,1,0,0), J(5,2,.), sc, nh)
_haplo_d2_work_u(Obs, P, ("a"\"b"\"c"\"d"\"e"), J(0,1,.), B, theta, (1,2), (2,1,0,0), ll, sc, nh)
end
