* factor_cmd8: principal components and the principal-factor methods
input x y
1 1
2 3
3 2
4 4
end
factor_cmd8 x y, pc
return list
factor_cmd8 x y, pcf
return list
factor_cmd8 x y, pf
* replay of the last analysis
factor_cmd8
factor_cmd8 x y, pc covariance
factor_cmd8 x y, pc noconstant notableout
return list
* a constant variable is dropped with a note
generate c = 3
generate z = x*y - x
factor_cmd8 x y z c, pcf means
factor_cmd8 x y z, ipf citerate(0)
factor_cmd8 x y z, ipf citerate(5)
factor_cmd8 x y z, ipf citerate(1) factors(1)
factor_cmd8 x y z, pf mineigen(.5)
* perfectly collinear variables still give principal factors
generate w = x + y
factor_cmd8 x y w, pf
* weights without a type are analytic; frequency weights count the observations
drop _all
input x y z w g
1 1 2 1 1
2 3 1 2 1
3 2 5 1 1
4 4 3 2 1
5 7 2 1 2
6 5 8 2 2
7 9 4 1 2
8 6 7 3 2
end
factor_cmd8 x y z [w=w], pcf
factor_cmd8 x y z [fw=w], pcf
* one analysis per group; a replay is refused under by
sort g
by g: factor_cmd8 x y z, pc
by g: factor_cmd8
generate w2 = x + y
* errors
factor_cmd8 x
factor_cmd8 x y, factors(3)
factor_cmd8 x y, pc pf
factor_cmd8 x y, ipf citerate(-2)
factor_cmd8 x y, ml
factor_cmd8 x y w2, ml
generate c = 3
generate c2 = 5
factor_cmd8 c c2
factor_cmd8 x y if x > 9
factor_cmd8 x y, bogus
* iterated principal factors of collinear variables never settle: the passes
* stop at the iteration limit, c(maxiter), with a note
drop _all
set obs 150
set seed 1
generate f1 = rnormal()
generate f2 = rnormal()
generate x1 = f1 + .5*rnormal()
generate x2 = f1 + f2 + .5*rnormal()
generate x3 = f2 + .5*rnormal()
generate x4 = f1 - f2 + .5*rnormal()
generate x5 = 2*f1 + .5*rnormal()
generate x6 = f2 - .5*f1 + .5*rnormal()
generate x7 = x1 + x2
factor_cmd8 x1-x7, ipf factors(3)
* five passes under a limit of five are the passes citerate(5) asks for
set maxiter 5
factor_cmd8 x1-x7, ipf factors(3) notableout
return list
factor_cmd8 x1-x7, ipf factors(3) citerate(5) notableout
return list
set maxiter 16000
