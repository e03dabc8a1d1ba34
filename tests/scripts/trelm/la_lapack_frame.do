* Options are one upper-case letter of the routine's set
trelm: A=(1,2\3,4); _flopin(A); ilo=0; ihi=0; sc=.; info=.
trelm: LA_DGEBAL("n",.,A,.,ilo,ihi,sc,info)
trelm: LA_DGEBAL("",.,A,.,ilo,ihi,sc,info)
trelm: LA_DGEBAL("NN",.,A,.,ilo,ihi,sc,info)
trelm: LA_DGEBAL(1,.,A,.,ilo,ihi,sc,info)
trelm: LA_DGEBAL(("N","N"),.,A,.,ilo,ihi,sc,info)
trelm: LA_DGEBAL("X",.,A,.,ilo,ihi,sc,info)
* An option may be read through a view
set obs 1
generate str1 job = "N"
generate x = 2
trelm: J=.; ov_sview(J,.,"job"); LA_DGEBAL(J,.,A,.,ilo,ihi,sc,info); info
* Arrays are refused with their own code alone
trelm: LA_DGEBAL("N",.,J(0,0,.),.,ilo,ihi,sc,info)
trelm: LA_DGEBAL("N",.,("a","b"),.,ilo,ihi,sc,info)
trelm: LA_DGEBAL("N",.,C(A),.,ilo,ihi,sc,info)
trelm: LA_ZGEBAL("N",.,A,.,ilo,ihi,sc,info)
trelm: X=.; ov_view(X,.,"x"); LA_DGEBAL("N",.,X,.,ilo,ihi,sc,info)
trelm: LA_DGEBAL("N",.,&A,.,ilo,ihi,sc,info)
* Dimensions default to the array's and must agree with it
trelm: B=J(3,3,1); LA_DGEBAL("N",2.9,A,.,ilo,ihi,sc,info); info; LA_DGEBAL("N",.,B,.,ilo,ihi,sc,info); ihi
trelm: LA_DGEBAL("N",0,A,.,ilo,ihi,sc,info)
trelm: LA_DGEBAL("N",3,A,.,ilo,ihi,sc,info)
trelm: LA_DGEBAL("N",-1,A,-7,ilo,ihi,sc,info); info
trelm: LA_DGEBAL("N",.,A,3,ilo,ihi,sc,info)
* Integer, Real and Flag values: real 1 x 1 arrays within 32 bits
trelm: tau=.; w=.; LA_DGEHRD(.,1,2,A,.,tau,w,10,info); info
trelm: LA_DGEHRD(.,1e10,2,A,.,tau,w,10,info)
trelm: LA_DGEHRD(.,-3e9,2,A,.,tau,w,10,info)
trelm: LA_DGEHRD(3e9,1,2,A,.,tau,w,10,info)
trelm: LA_DGEHRD(.,(1,1),2,A,.,tau,w,10,info)
trelm: LA_DGEHRD(.,"1",2,A,.,tau,w,10,info)
trelm: LA_DGEHRD(.,X,2,A,.,tau,w,10,info)
trelm: LA_DGEHRD(.,1,2,A,.,tau,w,"10",info)
* A value the routine refuses comes back in INFO and as its parameter line
trelm: LA_DGEHRD(.,0,2,A,.,tau,w,10,info)
trelm: info
trelm: LA_DGEHRD(.,.,2,A,.,tau,w,10,info)
* LWORK below 1 or missing asks for the workspace size
trelm: w=J(3,3,0); LA_DGEHRD(.,1,2,A,.,tau,w,0,info); rows(w), cols(w), w[1]>=2, info
trelm: w=.; LA_DGEHRD(.,1,2,A,.,tau,w,-5,info); rows(w), cols(w), info
* Outputs are made to shape; a view or a function there is refused with the parameter line
trelm: LA_DGEHRD(.,1,2,A,.,X,w,10,info)
trelm: LA_DGEHRD(.,1,2,A,.,tau,X,10,info)
trelm: LA_DGEHRD(.,1,2,A,.,tau,w,10,X)
trelm: info="x"; LA_DGEHRD(.,1,2,A,.,tau,w,10,info); eltype(info); info
* A matrix given in two places is refused where it would be re-made
trelm: LA_DGEHRD(.,1,2,A,.,A,w,10,info)
trelm: LA_DGEHRD(.,1,2,A,.,tau,w,10,A)
trelm: LA_DGEHRD(.,1,2,A,.,tau,tau,10,info)
trelm: rows(A), cols(A)
trelm: d=.; vl=.; vr=.; wr=.; wi=.; LA_DGEEV("N","N",.,A,.,d,d,vl,1,vr,1,w,100,info)
trelm: A=(2,1\1,2); _flopin(A); LA_DGEEV("N","N",.,A,.,wr,wi,vl,1,vl,1,w,100,info)
