* cross(X,X) on a 10^6 x 20 array (this edition's datasets stop at 1,200
* observations, so a view of that size cannot be made).
trelm: r=1000000; v=(1::r*20)/(r*20+1); for (k=1;k<=20;k++) v=4*v:*(1:-v); X=colshape(v',r)'; v=.
timer clear
timer on 1
trelm: C=cross(X,X)
timer off 1
timer on 2
trelm: C=cross(X,1,X,1)
timer off 2
timer on 3
trelm: C=quadcross(X,X)
timer off 3
timer on 4
trelm: C=X'X
timer off 4
timer list
