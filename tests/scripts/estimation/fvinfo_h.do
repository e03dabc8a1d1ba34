* buildfvinfo: H holds the inverted cross-products of each equation with
* factor variables over e(sample), an identity block for the others
input a x w t
1 1 1 1
1 2 2 1
2 3 1 1
2 4 3 1
2 5 1 1
3 6 2 1
3 8 1 1
2 9 4 0
end
trelm:
void showh(real scalar k, string scalar other)
{
    transmorphic R, S
    real matrix H
    R = .
    S = .
    if (ov_sys_getusb("H", R, S)) {
        printf("no H\n")
        return
    }
    H = rowshape(R[(10..cols(R))], k)
    if (other != "") printf("differs from %s by %g\n", other, mreldif(H, ov_matrix(other)))
    else H
}
end
program postfv
  args cols esample opts wgt
  local k : word count `cols'
  matrix b = J(1, `k', .5)
  matrix colnames b = `cols'
  matrix V = I(`k')
  matrix colnames V = `cols'
  matrix rownames V = `cols'
  capture drop touse
  gen byte touse = `esample'
  ereturn post b V `wgt', esample(touse) `opts'
end
* one equation: the generalised inverse, the base level's row and column 0
postfv "1b.a 2.a 3.a x _cons" t buildfvinfo
matrix accum A = i.a x if t
matrix Ai = invsym(A)
trelm: showh(5, "Ai")
trelm: showh(5, "")
* the stripe keeps each level's mean and sum of weights over e(sample)
trelm: R=.; S=.; ov_sys_getusbstripe("colnames",R,S); R[(8..cols(R))]; S
* analytic weights are summed as given, like importance weights
postfv "1b.a 2.a 3.a x _cons" t buildfvinfo [aw=w]
matrix accum A = i.a x [iw=w] if t
matrix Ai = invsym(A)
trelm: showh(5, "Ai")
* without _cons the constant is bordered in only with ADDCONS
postfv "1b.a 2.a 3.a" t "buildfvinfo ADDCONS"
matrix accum A = i.a if t
matrix Ai = invsym(A)
trelm: showh(4, "Ai")
postfv "1b.a 2.a 3.a" t buildfvinfo
matrix accum A = i.a if t, noconstant
matrix Ai = invsym(A)
trelm: showh(3, "Ai")
* two equations: the second has no factor variables and gets an identity
postfv "y:1b.a y:2.a y:3.a y:_cons z:x z:_cons" t buildfvinfo
trelm: showh(6, "")
postfv "y:1b.a y:2.a y:3.a y:_cons z:x z:_cons" t "buildfvinfo fvinfoequation(2)"
trelm: showh(2, "")
postfv "y:1b.a y:2.a y:3.a y:_cons z:x z:_cons" t "buildfvinfo fvinfoequation(2) ADDCONS"
trelm: showh(2, "")
postfv "y:1b.a y:2.a y:3.a y:_cons z:x" t "buildfvinfo fvinfoequation(2) ADDCONS"
trelm: showh(2, "")
postfv "y:1b.a y:2.a y:3.a y:_cons z:x z:_cons" t "buildfvinfo fvinfoequation(1)"
matrix accum A = i.a if t
matrix Ai = invsym(A)
trelm: showh(4, "Ai")
* noHmat, the setting off and a post without buildfvinfo make no H
postfv "1b.a 2.a 3.a x _cons" t "buildfvinfo noHmat"
trelm: showh(5, "")
set buildfvinfo off
postfv "1b.a 2.a 3.a x _cons" t buildfvinfo
trelm: showh(5, "")
set buildfvinfo on
postfv "1b.a 2.a 3.a x _cons" t
trelm: showh(5, "")
* repost of b builds it too, over the current e(sample)
postfv "1b.a 2.a 3.a x _cons" t
program repostfv, eclass
  matrix b2 = e(b)
  ereturn repost b = b2, buildfvinfo
end
repostfv
matrix accum A = i.a x if t
matrix Ai = invsym(A)
trelm: showh(5, "Ai")
