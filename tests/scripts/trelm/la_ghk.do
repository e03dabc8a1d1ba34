* ghalton(): radical inverses of the indexes after u, or the points that follow the point u
trelm: ghalton(4,2,0)'
trelm: ghalton(3,3,0)' :- (1/3,2/3,1/9)
trelm: ghalton(3,2,5)'
trelm: ghalton(2,2,.5)'
trelm: mreldif(ghalton(5,3,1/3), ghalton(6,3,0)[|2\6|]) < 1e-15
trelm: x = ghalton(0,2,0); rows(x), cols(x)
* Long fills agree with the digit loop at every index (across the low-digit table and the thread pieces)
trelm
real scalar ri(real scalar n0, real scalar b)
{
    real scalar n, v, f
    n = n0
    v = 0
    f = 1/b
    while (n > 0) {
        v = v + mod(n,b)*f
        n = floor(n/b)
        f = f/b
    }
    return(v)
}
real matrix chol(real matrix V)
{
    real matrix A
    A = V
    _cholesky(A)
    return(A)
}
real scalar ghkp(real rowvector b, real matrix V, real rowvector o) return((*_ghk(b,V,o)[1])[1])
end
trelm: x = ghalton(200000,3,10); ok = 1; for (i = 1; i <= 200000; i = i + 997) ok = ok & x[i] == ri(10+i,3); ok, x[200000] == ri(200010,3), x[65536] == ri(65546,3), x[65537] == ri(65547,3)
trelm: x = ghalton(3,5003,9000); x' == (ri(9001,5003), ri(9002,5003), ri(9003,5003))
trelm: ghalton(2,2.5,0)
trelm: ghalton(2,1,0)
trelm: ghalton(2,2,-1)
trelm: ghalton(2,2,1.5)
trelm: ghalton(-1,2,0)
trelm: ghalton((2,3),2,0)
trelm: ghalton(2,2,(0\0))
trelm: ghalton(J(0,1,.),2,0)
trelm: ghalton(2,"2",0)
* _ghk(): b = 0, identity: every Hammersley draw gives .25; antithetic pairs double the count
trelm: R = _ghk((0,0), I(2), (0,2,100)); *R[1]; cols(R)
trelm: R = _ghk((0,0), I(2), (0,2,100,0,1)); *R[1]
* One variable: the normal probability exactly, no draws, with its derivatives
trelm: R = _ghk((.3), (4), (1)); (*R[1]) :- (normal(.15),0); *R[5] :- normalden(.15)/2; *R[6] :- (-.15*normalden(.15)/2)
* Three variables, correlations .5, .3, .4: order most restrictive first
trelm: b = (1,.5,-.2); V = (1,.5,.3\.5,1,.4\.3,.4,1)
trelm: R = _ghk(b, V, (1,2,10000)); abs((*R[1])[1] - .3242727) < 1e-4, (*R[1])[2]; *R[3]; *R[4]
trelm: mreldif(*R[2], chol(V[(3,2,1),(3,2,1)])) < 1e-14
* The derivatives are those of the estimate with its draws held fixed
trelm: h = 1e-6; g = J(1,3,.); for (k = 1; k <= 3; k++) g[k] = (ghkp(b+h*I(3)[k,.],V,(1,2,10000)) - ghkp(b-h*I(3)[k,.],V,(1,2,10000)))/(2*h); mreldif(g[(3,2,1)], *R[5]) < 1e-6
trelm: L = chol(V); R0 = _ghk(b, V, (1,2,10000,0,0,0)); dl = *R0[6]; cols(dl)
trelm: L1 = L; L1[2,1] = L1[2,1] + h; L2 = L; L2[2,1] = L2[2,1] - h; fd = (ghkp(b,L1*L1',(1,2,10000,0,0,0)) - ghkp(b,L2*L2',(1,2,10000,0,0,0)))/(2*h); reldif(fd, dl[2]) < 1e-6
trelm: L1 = L; L1[3,3] = L1[3,3] + h; L2 = L; L2[3,3] = L2[3,3] - h; fd = (ghkp(b,L1*L1',(1,2,10000,0,0,0)) - ghkp(b,L2*L2',(1,2,10000,0,0,0)))/(2*h); reldif(fd, dl[6]) < 1e-6
* Method 2 hands back the uniforms: the first coordinate equidistant, the next base 2; fed back as U they give the same estimate
trelm: R = _ghk((0,.5,1), I(3), (2,2,4)); *R[7]
trelm: R2 = _ghk((0,.5,1), I(3), (1,4), *R[7]); (*R2[1]) == (*R[1]), *R2[5] == *R[5]
trelm: R = _ghk((0,.5,1), I(3), (2,1,3,0,1)); *R[7]
* Pivoting: dropping a dependent variable, bounds out of reach, a covariance that is not positive definite
trelm: R = _ghk((1,.5), (1,1\1,1), (0,2,100,0,0,2)); (*R[1])[1] - normal(.5), *R[4], *R[3]
trelm: R = _ghk((.,1,.5), I(3), (0,2,100,0,0,2)); *R[3], *R[4]
trelm: R = _ghk((.,.), I(2), (0,2,100,0,0,2)); *R[1]
trelm: R = _ghk((.,1), I(2), (1)); *R[1]; *R[4]; *R[3]; *R[2]; *R[5]
trelm: R = _ghk((-60,1), I(2), (1)); *R[1]; *R[4]; *R[5]
trelm: R = _ghk((0,0), (1,2\2,1), (1)); *R[1]; *R[5]
trelm: R = _ghk((0,0), (1,2\2,1), (1,2,100,0,0,0)); *R[1]
trelm: R = _ghk(J(1,0,.), J(0,0,.), (1,2,10)); *R[1], *R[4]
trelm: _ghk((0,0), (1,.\.,1), (1))
* Refused options and arguments
trelm: _ghk(J(1,21,0), I(21), (0))
trelm: _ghk((0,0), I(2), (3))
trelm: _ghk((0,0), I(2), (1,4))
trelm: _ghk((0,0), I(2), (2,4))
trelm: _ghk((0,0), I(2), (2,2), J(5,1,.5))
trelm: _ghk((0,0), I(2), (1,5))
trelm: _ghk((0,0), I(2), (1,2,0))
trelm: _ghk((0,0,0), I(2), (1))
trelm: _ghk((0,0), J(2,3,0), (1))
trelm: _ghk((0,0), I(2), (1), J(3,1,"a"))
trelm: _ghk((0,0,0), I(3), (1,4), J(3,1,.5))
trelm: _ghk((0,0), I(2), ("1"))
