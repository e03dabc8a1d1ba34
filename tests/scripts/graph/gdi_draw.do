* gdi's drawing, serset and scale subcommands: operand checks
gdi init 6 4 255 255 255

* A nice scale: r() in the order posted.
gdi natscale 0 1 1
return list
gdi natscale 0 97 5
display r(n) " " r(delta) " " r(min) " " r(max)
gdi natscale 0 x 5

* Ranges print with three decimals.
gdi linetext 0 0 1 1 1.5 0 abc
gdi curvetext 0 0 1 1 2 2 3 3 -0.5 0 abc
gdi beziertext 0 0 1 1 1 0 1 0 2 0 abc
gdi sleep 0
gdi sleep 100001

* Objects: seven kinds, n and m together.
gdi objectbgn box
gdi objectbgn line 5
gdi objectbgn
gdi objectbgn line 5 6
gdi objectend
gdi objectbgn rectangle extra

* Operands: a bad number, a missing one, words left over.
gdi line 1 2 3
gdi line 1 2 3 x
gdi line . 2 3 4 anything
gdi moveto 1 2 3
gdi polybegin now
gdi areas 0 1 2 1 3 0 0 0 0 1x
gdi areas 0 1 2 1 3 0 0 0
gdi areas 0 1 2 1 3 0 0 0 0 abc
gdi scatterlabel 0 1 2 3
gdi scatterlabel 0 1 2 3 notakey
gdi frobnicate
gdi end
