* rlogistic(r, c): counts are truncated; an empty result draws nothing
trelm: R=rlogistic(2.7,3.9); rows(R), cols(R)
trelm: rseed(7); R=rlogistic(0,3); S=rlogistic(3,0); a=runiform(1,1); rseed(7); a==runiform(1,1), rows(R), cols(R), rows(S), cols(S)
* the default generator is the 64-bit Mersenne Twister
trelm: rseed(7); x=rlogistic(2,3); rseed(7); y=rlogistic_mt64(2,3); x==y
trelm: rlogistic(-1,3)
trelm: rlogistic(2,-1)
trelm: rlogistic(.,3)
trelm: rlogistic((1,2),3)
trelm: rlogistic("1",3)
* a whole matrix draws what single draws give in row order, with either generator
set rng kiss32
trelm: rseed(3); a=rlogistic(4,3); rseed(3); b=J(4,3,.); for(i=1;i<=4;i++) for(j=1;j<=3;j++) b[i,j]=rlogistic(1,1); a==b
set rng mt64
trelm: rseed(3); a=rlogistic(600,3); rseed(3); b=J(600,3,.); for(i=1;i<=600;i++) for(j=1;j<=3;j++) b[i,j]=rlogistic(1,1); a==b
* Logistic blocks about the sizes the uniforms go in, each form with one
* parameter cell, and single draws after: the values and the state
set rng default
set seed 4321
trelm: a = rlogistic(255,1); b = rlogistic(1,257,2); c = rlogistic(256,3,-1,.5); d = rlogistic(1,1)
trelm: printf("%21.17g %21.17g %21.17g %21.17g\n", sum(a), b[257], c[256,3], d); hash1(rngstate())
trelm: e = rlogistic(2,300,(1,2)); f = rlogistic(300,1,(0\1),3); printf("%21.17g %21.17g\n", sum(e), sum(f)); hash1(rngstate())
set rng kiss32
set seed 4321
trelm: a = rlogistic(255,1); b = rlogistic(1,257,2); c = rlogistic(256,3,-1,.5); d = rlogistic(1,1)
trelm: printf("%21.17g %21.17g %21.17g %21.17g\n", sum(a), b[257], c[256,3], d); hash1(rngstate())
set rng default
