* _boxcox_smearing_u(lambda, xb, u, o): o[i] is the mean over j of (lambda (xb[i] + u[j]) + 1)^(1/lambda)
trelm: o = J(2,1,.) ; d = _boxcox_smearing_u(1,(1\2),(0\1),o) ; o ; rows(d), cols(d)
trelm: o = . ; _boxcox_smearing_u(.5,2,0,o) ; o
trelm: o = J(2,1,.) ; _boxcox_smearing_u(-1,(0\-.5),(0\.5),o) ; o ; mreldif(o, ((1 + 2)/2 \ (1/1.5 + 1)/2)) < 1e-15
trelm: o = J(3,1,.) ; x = (.2\.7\1.1) ; e = (-.3\.1\.2) ; _boxcox_smearing_u(.3,x,e,o) ; G = .3*(x*J(1,3,1) + J(3,1,1)*e') :+ 1 ; mreldif(o, rowsum(G:^(1/.3))/3) < 1e-14
* A base that is not positive is left out; none left keeps the missing value
trelm: o = J(2,1,.) ; _boxcox_smearing_u(1,(-1.5\-5),(0\1),o) ; o
* A missing residual is not screened: it enters a power that overflows, and the mean is missing
trelm: o = J(2,1,0) ; _boxcox_smearing_u(1,(1\2),(0\.),o) ; o
trelm: o = J(2,1,0) ; _boxcox_smearing_u(.5,(1\2),(0\1e200),o) ; o
* lambda 0 is refused with its message, nothing written
trelm: o = J(2,1,7) ; _boxcox_smearing_u(0,(1\2),(0\1),o)
trelm: o
* Checks: lambda real and 1 x 1; xb a real column array; u and o real column arrays of N rows
trelm: _boxcox_smearing_u("1",(1\2),(0\1),o)
trelm: _boxcox_smearing_u((1,1),(1\2),(0\1),o)
trelm: _boxcox_smearing_u(1,(1,2),(0\1),o)
trelm: _boxcox_smearing_u(1,(1\2),(0\1\2),o)
trelm: _boxcox_smearing_u(1,(1\2),(0,1),o)
trelm: _boxcox_smearing_u(1,(1\2),(0\1),J(2,1,"a"))
trelm: _boxcox_smearing_u(1,(1\2),(0\1),J(3,1,.))
set obs 2
generate double v = _n
trelm: V = . ; ov_view(V, ., "v") ; _boxcox_smearing_u(1,V,(0\1),o)
trelm: _boxcox_smearing_u(1,(1\2),V,o)
trelm: _boxcox_smearing_u(1,(1\2),(0\1),V)
trelm: o
