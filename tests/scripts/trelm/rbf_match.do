* Thin-plate kernel: 0.5 r2 ln r2 off the diagonal, lambda times the squared
* mean distance on it
trelm
P = (0,0,0\1,0,0\0,1,0)
K = _rbf_tps_setup(P, 0)
K
K[2,3] == ln(2), K[3,2] == ln(2)
K = _rbf_tps_setup(P, 1)
K[1,1], K[2,2], K[3,3]
(2*(2+sqrt(2))/9)^2
_rbf_tps_setup((0,0,5\0,0,6\3,4,7), 0)
X = .
end
set obs 3
gen x = 0
gen y = 0
replace x = 1 in 2
replace y = 1 in 3
gen z = 0
trelm
ov_view(X, ., "x y z")
_rbf_tps_setup(X, 0) == _rbf_tps_setup(P, 0)
end

* Shepard interpolation on a grid: weights the distance to the power p
trelm
D = (0,0,0\2,0,10)
_rbf_shepard(D, -2, 1, 0)
_rbf_shepard(D, -2, (0\1\2), (0\5))
_rbf_shepard(D, -.5, 2, 0), _rbf_shepard(D, -7, 2, 0)
_rbf_shepard((0,0,4\1,0,8), -1, (.5\3), 0)
_rbf_shepard(J(0,3,0), -2, (1\2), 1)
_rbf_shepard(X, -2, 1, 1)
end

* Errors of the radial basis functions
trelm
_rbf_tps_setup(P, -1)
_rbf_tps_setup(P[,1..2], 0)
_rbf_tps_setup(P[1..2,], 0)
_rbf_tps_setup(P, (0,0))
_rbf_tps_setup(("a","b","c"), 0)
_rbf_tps_setup(P, "0")
_rbf_shepard(D, 0, 1, 0)
_rbf_shepard(D, 1, 1, 0)
_rbf_shepard(D, ., 1, 0)
_rbf_shepard(D[,1..2], -2, 1, 0)
_rbf_shepard(D, -2, J(0,1,0), 0)
_rbf_shepard(D, -2, 1, J(0,1,0))
_rbf_shepard(D, -2, (1,2), 0)
_rbf_shepard(D, -2, 1, "0")
_rbf_shepard(D, (-2,-2), 1, 0)
end

* Nearest-neighbour matching: a runner that prints the match lists, the
* reverse lists and the summary
trelm
struct mstore {
pointer colvector p
}
void show(pointer colvector L)
{
	real scalar i, k
	for (i = 1; i <= rows(L); i++) {
		if (L[i] != NULL) {
			printf("  %g:", i)
			for (k = 1; k <= rows(*L[i]); k++) printf(" %g", (*L[i])[k])
			printf("\n")
		}
	}
}
real scalar nn(real colvector treat, real matrix X, real scalar M, real scalar cal, real scalar between, real colvector w, real scalar wflag, real matrix Xe, real scalar metric, real scalar est, real colvector order, real colvector os)
{
	struct mstore scalar s
	pointer colvector lists, rev
	real scalar rc
	real colvector stats
	lists = J(rows(treat), 1, NULL)
	rev = J(rows(treat), 1, NULL)
	s.p = (&lists \ &rev)
	stats = .
	rc = _matchnn_neighbors_u(s, M, 1e-7, cal, between, os, treat, J(rows(treat), 1, 1), w, wflag, X, Xe, stats, metric, est, order)
	printf("matches\n")
	show(lists)
	printf("matched by\n")
	show(rev)
	printf("summary %g %g %g\n", stats[1], stats[2], stats[3])
	return(rc)
}
none = J(0, 1, .)
end

* Controls at distances 1, 2 and 2 from the treated observation: M 2 keeps
* both ties, M 1 takes one
trelm
t = (1\0\0\0)
nn(t, (0\1\2\-2), 2, ., 1, J(4,1,1), 0, J(4,0,.), 0, 3, none, none)
nn(t, (0\1\2\-2), 1, ., 1, J(4,1,1), 0, J(4,0,.), 0, 3, none, none)
end

* Every observation matched in the other group; a control matched twice
* has both in its reverse list
trelm
nn((1\1\0\0), (0\1\.2\5), 1, ., 1, J(4,1,1), 0, J(4,0,.), 0, 0, none, none)
nn((1\1\0\0), (0,0\1,.\.2,1\5,5), 1, ., 1, J(4,1,1), 0, J(4,0,.), 0, 3, none, none)
end

* A caliper of .5 leaves observation 7 without a match: the message and
* result 459, or its flag in osample
trelm
t7 = (0\0\0\0\0\0\1)
x7 = (1\2\3\4\5\6\0)
nn(t7, x7, 1, .5, 1, J(7,1,1), 0, J(7,0,.), 0, 3, none, none)
nn(t7, x7, 2, .5, 1, J(7,1,1), 0, J(7,0,.), 1, 3, none, none)
nn(t7, x7, 1, .5, 0, J(7,1,1), 0, J(7,0,.), 0, 3, none, none)
end
set obs 7
gen flag = 0
trelm
F = .
ov_view(F, ., "flag")
nn(t7, x7, 1, .5, 1, J(7,1,1), 0, J(7,0,.), 0, 3, none, F)
F'
nn(t7, x7, 1, 1.5, 1, J(7,1,1), 0, J(7,0,.), 0, 3, none, none)
end

* Exact matching: candidates that differ on the exact variables are never
* taken, and the caliper does not apply
trelm
nn((1\0\0\0), (0\1\2\3), 1, .5, 1, J(4,1,1), 0, (1\2\1\1), 0, 3, none, none)
nn((1\0\0\0), (0\1\2\3), 1, ., 1, J(4,1,1), 0, (1\2\2\2), 0, 3, none, none)
nn((1\0\0\0), J(4,0,.), 1, ., 1, J(4,1,1), 0, (1\2\1\1), 0, 3, none, none)
end

* Own-group matching with frequency weights: weight 3 matches itself for 2
trelm
nn((1\1\1), (0\5\9), 2, ., 0, (3\1\1), 1, J(3,0,.), 0, 3, none, none)
end

* Propensity scores sorted ascending: the search starts where the last
* match of the group was, and messages give the observation's number
* before sorting
trelm
nn((1\0\1\0), (.1\.15\.5\.52), 1, ., 1, J(4,1,1), 0, J(4,0,.), 1, 3, (4\3\2\1), none)
nn((1\0\1\0), (.1\.15\.5\.9), 1, .02, 1, J(4,1,1), 0, J(4,0,.), 1, 3, (4\3\2\1), none)
end

* Errors of matching
trelm
nn(t, (0\1\2\-2), 0, ., 1, J(4,1,1), 0, J(4,0,.), 0, 3, none, none)
nn(t, (0\1\2\-2), 1, ., 1, J(4,1,1), 0, J(4,0,.), 2, 3, none, none)
nn(t, (0\1\2\-2), 1, ., 1, J(3,1,1), 0, J(4,0,.), 0, 3, none, none)
nn(t, (0\1\2\-2), 1, ., 1, J(5,1,1), 1, J(4,0,.), 0, 3, none, none)
nn(t, (0\1\2\-2), 1, ., 1, J(4,1,1), 0, J(4,0,.), 0, 3, none, J(4,1,0))
nn(t, (0\1\2\-2), 1, ., 1, J(4,1,1), 0, J(4,0,.), 0, 3, none, F)
nn(t, (0\1\2), 1, ., 1, J(4,1,1), 0, J(4,0,.), 0, 3, none, none)
nn(t, J(4,0,.), 1, ., 1, J(4,1,1), 0, J(4,0,.), 0, 3, none, none)
nn((1\0\0), (0\1\2\-2), 1, ., 1, J(4,1,1), 0, J(4,0,.), 0, 3, none, none)
stats = .
_matchnn_neighbors_u(1, 1, 0, ., 1, none, t, J(4,1,1), J(4,1,1), 0, (0\1\2\-2), J(4,0,.), stats, 0, 3, none)
_matchnn_neighbors_u(mstore(), 1, 0, ., 1, none, t, J(4,1,1), J(4,1,1), 0, (0\1\2\-2), J(4,0,.), stats, 0, 3, none)
_matchnn_ematch_validate_u(1, 2, 3, 4, 5, 6)
end
