* _svy() means (K = 2) of 5 variables in 10 groups over 10^6 observations,
* two stages: 50 strata of 20 PSUs at rate .1, then 10 SSUs of 100
* observations in each PSU at rate .2. numpy_svy.py does the same
* linearisation.
trelm: r=1000000; v=(1::r*5)/(r*5+1); for (k=1;k<=20;k++) v=4*v:*(1:-v); Y=colshape(v',r)'; v=.
trelm: i=(0::r-1); g=mod(i,10):+1; w=1:+mod(i,3); str=floor(i/20000):+1; U=(floor(i/1000), floor(i/100)):+1; F=J(r,1,(.1,.2)); E=J(0,1,0); Z=J(0,0,0)
timer clear
timer on 1
trelm: V=0; _svy(e=., V, Z, Z, sm=., st=., cn=., wt=., Z, Z, Z, Z, a13=., a14=., a15=., 2, Y, E, g, J(0,2,0), 0, w, 2, F, str, U, J(0,2,0), 1, 0)
timer off 1
trelm: V[1..3,1..3]
timer on 2
trelm: V=0; S3=0; S4=0; _svy(e=., V, S3, S4, sm=., st=., cn=., wt=., Z, Z, Z, Z, a13=., a14=., a15=., 2, Y, E, g, J(0,2,0), 0, w, 2, F, str, U, J(0,2,0), 1, 0)
timer off 2
trelm: S3[1..3,1..3]
timer list
