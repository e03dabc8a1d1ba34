* Timings of the special Trelm kernels; run as
*   build/orvel -q < bench/linalg/trelm_special.do
* beside numpy_special.py, which does the same work with numpy and scipy.
trelm: n=2^20; h=C((1::n)'/n, J(1,n,0))
trelm: m=5000; r=(0.7:^(0::m-1)); y=((1::m):/m):^2
trelm: f=20000; x=(1::f):/f
trelm: N=1000000; A=J(5,N,1); for (k=1;k<=5;k++) A[k,.]=(1..N):/(N*k); X=J(N,10,1)/3
timer clear
timer on 1
trelm: R=rlogistic(1e7,1)
timer off 1
timer on 2
trelm: _fft(h)
timer off 2
timer on 3
trelm: E=_toeplitzscale_u(0,r,y)
timer off 3
timer on 4
trelm: z=fracdiff(x,.3)
timer off 4
timer on 5
trelm: Y=SPMATbandedmultfull(A,2,2,X)
timer off 5
timer list
