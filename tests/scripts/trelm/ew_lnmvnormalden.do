* The log density of the multivariate normal; only V's lower triangle counts
trelm: lnmvnormalden((0,0), (1,0\0,1), (0,0))
trelm: lnmvnormalden(0, 4, 1)
trelm: lnmvnormalden((1,2), (2,.5\.5,1), (0\1))
trelm: lnmvnormalden((1,2), (2,99\.5,1), (0\1))
* Undefined densities are missing, not errors
trelm: lnmvnormalden((0,0), J(2,2,0), (0,0))
trelm: lnmvnormalden((0,0), (1,0\0,1), (0,.))
trelm: lnmvnormalden(J(1,0,.), J(0,0,.), J(1,0,.))
trelm: rows(lnmvnormalden(J(1,0,.), J(0,0,.), J(1,0,.)))
* Shapes and types
trelm: lnmvnormalden((0,0,0), (1,0\0,1), (0,0,0))
trelm: lnmvnormalden((0,0), (1,0\0,1), (0,0,0))
trelm: lnmvnormalden((0,0\0,0), (1,0\0,1), (0,0))
trelm: lnmvnormalden((0,0), (1,0\0,1), (0,0\0,0))
trelm: lnmvnormalden((0,0), (1,0,0\0,1,0), (0,0))
trelm: lnmvnormalden((0,0), ("a","b"\"c","d"), (0,0))
trelm: lnmvnormalden(("a","b"), (1,0\0,1), (0,0))
