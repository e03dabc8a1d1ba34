* Gauss-Legendre on [-1, 1]: nodes ascending in row 1, weights in row 2
trelm: _gauss_legendre_nodes(2)
trelm: R = _gauss_legendre_nodes(3) ; R ; mreldif(R[2,.], (5,8,5)/9) < 1e-14, abs(R[1,3] - sqrt(.6)) < 1e-15
* Gauss-Hermite for exp(-x^2): one point is 0 with weight sqrt(pi); the nodes ascend like the others
trelm: R = _gauss_hermite_nodes(1) ; R ; reldif(R[2], sqrt(3.141592653589793)) < 1e-15
trelm: R = _gauss_hermite_nodes(2) ; R ; mreldif(R, (-sqrt(.5), sqrt(.5) \ sqrt(3.141592653589793)/2, sqrt(3.141592653589793)/2)) < 1e-14
trelm: R = _gauss_hermite_nodes(5) ; R[1,.] ; R[1,.] == -R[1,cols(R)..1], R[2,.] == R[2,cols(R)..1]
* Generalized Gauss-Laguerre for x^alpha exp(-x): n 2, alpha 0 gives 2 -+ sqrt(2) with weights (2 +- sqrt(2))/4
trelm: R = _gauss_laguerre_nodes(2, 0) ; R ; mreldif(R, (2 - sqrt(2), 2 + sqrt(2) \ (2 + sqrt(2))/4, (2 - sqrt(2))/4)) < 1e-14
* The weights integrate 1: 2 for Legendre, sqrt(pi) for Hermite, Gamma(alpha + 1) for Laguerre, up to 195 points
trelm: L = _gauss_legendre_nodes(195) ; H = _gauss_hermite_nodes(195) ; G = _gauss_laguerre_nodes(195, 1.5)
trelm: cols(L), cols(H), cols(G), c("max_intpoints")
trelm: reldif(sum(L[2,.]), 2) < 1e-13, reldif(sum(H[2,.]), sqrt(3.141592653589793)) < 1e-13, reldif(sum(G[2,.]), exp(lngamma(2.5))) < 1e-12
trelm: all(L[1,2..195] :> L[1,1..194]), all(H[1,2..195] :> H[1,1..194]), all(G[1,2..195] :> G[1,1..194])
* And they integrate polynomials of degree 2n - 1 exactly: x^4 on [-1, 1] is 2/5, x^2 exp(-x^2) is sqrt(pi)/2, x^3 x exp(-x) is 4!
trelm: R = _gauss_legendre_nodes(3) ; reldif(R[2,.] * (R[1,.]:^4)', .4) < 1e-14
trelm: R = _gauss_hermite_nodes(2) ; reldif(R[2,.] * (R[1,.]:^2)', sqrt(3.141592653589793)/2) < 1e-14
trelm: R = _gauss_laguerre_nodes(2, 1) ; reldif(R[2,.] * (R[1,.]:^3)', 24) < 1e-13
* n is truncated: 2.9 is the 2-point rule; Legendre and Laguerre need 2 points, Hermite 1; at most c(max_intpoints)
trelm: _gauss_legendre_nodes(2.9) == _gauss_legendre_nodes(2), _gauss_laguerre_nodes(2.9, 0) == _gauss_laguerre_nodes(2, 0)
trelm: _gauss_legendre_nodes(1)
trelm: _gauss_laguerre_nodes(1, 0)
trelm: _gauss_hermite_nodes(0)
trelm: _gauss_legendre_nodes(196)
trelm: _gauss_hermite_nodes(196)
trelm: _gauss_laguerre_nodes(196, 0)
trelm: _gauss_hermite_nodes(.)
* Laguerre: a missing alpha is out of range; an alpha whose rule does not exist gives no rule (3900)
trelm: _gauss_laguerre_nodes(3, .)
trelm: _gauss_laguerre_nodes(3, -1)
* Argument checks: not 1 x 1, not real
trelm: _gauss_hermite_nodes((1,2))
trelm: _gauss_hermite_nodes("3")
trelm: _gauss_laguerre_nodes(3, (0,0))
trelm: _gauss_laguerre_nodes(3, "0")
