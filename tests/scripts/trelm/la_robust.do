* _robust_work(): sandwich, cluster and design variance of a score total.
* rw() passes one equation with a constant, no covariates, weights and
* subpopulation all 1, no order, marker or poststrata; the design varies.
trelm
real scalar rw(V, V2, V3, sm, a7, a8, a9, y, fpc, str, unit, mode, count)
{
    real scalar N
    N = rows(y)
    return(_robust_work(V, V2, V3, sm, J(0,0,0), J(0,0,0), a7, a8, a9, J(0,1,0), y, J(1,cols(y),NULL), J(1,cols(y),1), J(0,1,0), J(N,1,1), J(N,1,1), 0, 1, fpc, str, unit, J(0,2,0), mode, count))
}
y = (1\2\3\5); one = J(4,1,1); u = (1\1\2\2); E = J(0,1,0)
end
* One stratum, PSU totals 3 and 8: 2*(2.5^2+2.5^2) = 25; SRS W*sum(y^2)/(N-1) = 52
trelm: V=0; V2=0; V3=0; rw(V, V2, V3, sm=., a7=., a8=., a9=., y, E, one, u, 1, 1); V, V2, V3; sm; a7, a8, a9
* Residual scores, units only: not centred, 25; 25/4^2 is the cluster-robust variance of the mean
trelm: V=0; V2=J(0,0,0); r=y:-2.75; rw(V, V2, V3, sm=., a7=., a8=., a9=., r, E, E, u, 1, 1), V, V/16
* Covariate x with a constant: scores y*x then y; unit deviations +-(12,2.5) times 2*2
trelm: X=(1\2\3\4); V=0; _robust_work(V, J(0,0,0), J(0,0,0), sm=., ., ., a7=., a8=., a9=., E, y, &X, 1, E, one, one, 0, 1, E, one, u, J(0,2,0), 1, 1); V
* FPC as a rate .25 (x .75), a population 4 of 2 units (x .5), a census 1 (counted, adds nothing)
trelm: V=0; rw(V, J(0,0,0), J(0,0,0), sm=., a7=., a8=., a9=., y, J(4,1,.25), one, u, 1, 1), V
trelm: V=0; rw(V, J(0,0,0), J(0,0,0), sm=., a7=., a8=., a9=., y, J(4,1,4), one, u, 1, 1), V
trelm: V=0; rw(V, J(0,0,0), J(0,0,0), sm=., a7=., a8=., a9=., y, J(4,1,1), one, u, 1, 1), V, a9, sm[7]
* A population below the units sampled (9), a negative FPC (7), an FPC that varies in the stratum (8); 5e-8 passes
trelm: V=0; rw(V, J(0,0,0), J(0,0,0), sm=., a7=., a8=., a9=., y, J(4,1,1.5), one, u, 1, 1)
trelm: V=0; rw(V, J(0,0,0), J(0,0,0), sm=., a7=., a8=., a9=., y, J(4,1,-.1), one, u, 1, 1)
trelm: V=0; rw(V, J(0,0,0), J(0,0,0), sm=., a7=., a8=., a9=., y, (.5\.5\.5001\.5001), one, u, 1, 1)
trelm: V=0; rw(V, J(0,0,0), J(0,0,0), sm=., a7=., a8=., a9=., y, (.5\.5\.50000005\.5), one, u, 1, 1), V
* A single-unit stratum: mode 0 zeroes everything; 1 skips it; 2 scales by 2/(2-1); 3 centres it at the grand mean 2.75 (1 + 5.25^2)
trelm: s2=(1\1\2\2); u2=(1\2\3\3); V=0; V2=0; rw(V, V2, V3=0, sm=., a7=., a8=., a9=., y, E, s2, u2, 0, 1), V, V2, V3; sm
trelm: V=0; rw(V, J(0,0,0), J(0,0,0), sm=., a7=., a8=., a9=., y, E, s2, u2, 1, 1), V, a7, a8
trelm: V=0; rw(V, J(0,0,0), J(0,0,0), sm=., a7=., a8=., a9=., y, E, s2, u2, 2, 1), V
trelm: V=0; rw(V, J(0,0,0), J(0,0,0), sm=., a7=., a8=., a9=., y, E, s2, u2, 3, 1), V
* Small-sample count 0 drops the n/(n-1) factor; a count of N' or more has no finite factor
trelm: V=0; rw(V, J(0,0,0), J(0,0,0), sm=., a7=., a8=., a9=., y, E, one, u, 1, 0), V
trelm: V=0; rw(V, J(0,0,0), J(0,0,0), sm=., a7=., a8=., a9=., y, E, one, u, 1, 4), V
* No observations (outputs untouched), a covariate of the wrong length, a bad weight kind: status values
trelm: V=7; rw(V, J(0,0,0), J(0,0,0), sm=., a7=., a8=., a9=., J(0,1,0), E, E, E, 1, 1), V
trelm: X=(1\2\3\4\5); _robust_work(V=0, J(0,0,0), J(0,0,0), sm=., ., ., a7=., a8=., a9=., E, y, &X, 1, E, one, one, 0, 1, E, one, u, J(0,2,0), 1, 1)
trelm: _robust_work(V=0, J(0,0,0), J(0,0,0), sm=., ., ., a7=., a8=., a9=., E, y, NULL, 1, E, one, one, 1.5, 1, E, one, u, J(0,2,0), 1, 1)
trelm: _robust_work(V=0, J(0,0,0), J(0,0,0), sm=., ., ., a7=., a8=., a9=., E, y, NULL, 1, E, one, one, 3, 1, E, one, u, J(0,2,0), 1, 1)
* Poststratum sizes must be constant (a 0 is a reference too) and not negative; 1e-7 relative passes
trelm: P=(1,100\1,100.0001\2,50\2,50); _robust_work(V=0, J(0,0,0), J(0,0,0), sm=., p5=., p6=., a7=., a8=., a9=., E, y, NULL, 1, E, one, one, 0, 1, E, one, u, P, 1, 1)
trelm: P=(1,0\1,100\2,50\2,50); _robust_work(V=0, J(0,0,0), J(0,0,0), sm=., p5=., p6=., a7=., a8=., a9=., E, y, NULL, 1, E, one, one, 0, 1, E, one, u, P, 1, 1)
trelm: P=(1,100\1,-1\2,50\2,50); _robust_work(V=0, J(0,0,0), J(0,0,0), sm=., p5=., p6=., a7=., a8=., a9=., E, y, NULL, 1, E, one, one, 0, 1, E, one, u, P, 1, 1)
trelm: P=(1,100\1,100.00001\2,50\2,50); _robust_work(V=0, J(0,0,0), J(0,0,0), sm=., p5=., p6=., a7=., a8=., a9=., E, y, NULL, 1, E, one, one, 0, 1, E, one, u, P, 1, 1), p5, p6
* Misuse is a run-time error: count 1.5, mode 3.5, no parameter at all, a bad order or poststratum number (nothing written)
trelm: rw(V, J(0,0,0), J(0,0,0), sm=., a7=., a8=., a9=., y, E, one, u, 1, 1.5)
trelm: rw(V, J(0,0,0), J(0,0,0), sm=., a7=., a8=., a9=., y, E, one, u, 3.5, 1)
trelm: _robust_work(V=0, J(0,0,0), J(0,0,0), sm=., ., ., a7=., a8=., a9=., E, y, NULL, 0, E, one, one, 0, 1, E, one, u, J(0,2,0), 1, 1)
trelm: V=7; _robust_work(V, J(0,0,0), J(0,0,0), sm=., ., ., a7=., a8=., a9=., (1\1\2\3), y, NULL, 1, E, one, one, 0, 1, E, one, u, J(0,2,0), 1, 1)
trelm: V=7; _robust_work(V, J(0,0,0), J(0,0,0), sm=., ., ., a7=., a8=., a9=., E, y, NULL, 1, E, one, one, 0, 1, E, one, u, (1,1\0,1\1,1\1,1), 1, 1)
trelm: V'
* An order reverses the processing: the same two units; a subpopulation value of .5 is outside everywhere (unit totals 2 and 8: 2*(3^2+3^2))
trelm: V=0; _robust_work(V, J(0,0,0), J(0,0,0), sm=., ., ., a7=., a8=., a9=., (4\3\2\1), y, NULL, 1, E, one, one, 0, 1, E, one, u, J(0,2,0), 1, 1), V
trelm: V=0; _robust_work(V, J(0,0,0), J(0,0,0), sm=., ., ., a7=., a8=., a9=., E, y, NULL, 1, E, (.5\1\1\1), one, 0, 1, E, one, u, J(0,2,0), 1, 1), V; sm
* Scores, units and strata as views onto the dataset give the same figures
set obs 4
generate ys = cond(_n==4, 5, _n)
generate un = cond(_n<=2, 1, 2)
trelm: Y=.; ov_view(Y, ., "ys"); U=.; ov_view(U, ., "un"); V=0; rw(V, V2=0, V3=0, sm=., a7=., a8=., a9=., Y, E, one, U, 1, 1), V, V2, V3
* Weight kind 2: weights 2 give what weights 1 give (25, 52, 52)
trelm: V=0; V2=0; V3=0; _robust_work(V, V2, V3, sm=., ., ., a7=., a8=., a9=., E, y, NULL, 1, E, one, 2*one, 2, 1, E, one, u, J(0,2,0), 1, 1), V, V2, V3
* Frequency weights (1,1,1,2): N' = 5 and 5/4 * sum(w*y^2) = 80; as plain weights 4/3 * sum((w*y)^2) = 152
trelm: w=(1\1\1\2); V=0; _robust_work(V, J(0,0,0), J(0,0,0), sm=., ., ., a7=., a8=., a9=., E, y, NULL, 1, E, one, w, 1, 1, E, E, E, J(0,2,0), 1, 1), V; sm
trelm: V=0; _robust_work(V, J(0,0,0), J(0,0,0), sm=., ., ., a7=., a8=., a9=., E, y, NULL, 1, E, one, w, 0, 1, E, E, E, J(0,2,0), 1, 1), V
* Poststrata of size 8 (multiplier 4): scores y - S_l/8, unit totals -10 and 10 give 400; SRS sum(w*(16u-44)^2)/48 = 196
trelm: P=(1,8\2,8\1,8\2,8); V=0; V2=0; V3=0; _robust_work(V, V2, V3, sm=., p5=., p6=., a7=., a8=., a9=., E, y, NULL, 1, E, one, one, 0, 1, E, one, u, P, 1, 1), V, V2, V3; p5, p6; sm
* Two stages: unit totals 3 and 8 at rate .5 (2*.5*(9+64) = 73), then observations at rate .25 within them (2*.5*.75*(.5+2) = 1.875)
trelm: V=0; _robust_work(V, J(0,0,0), J(0,0,0), sm=., ., ., a7=., a8=., a9=., E, y, NULL, 1, E, one, one, 0, 2, (.5,.25\.5,.25\.5,.25\.5,.25), E, (1,1\1,2\2,3\2,4), J(0,2,0), 1, 1), V; a7
* An empty first-stage stratum: its marker is set to 0 and the summary leaves it out
trelm: mk=J(4,1,1); V=0; _robust_work(V, J(0,0,0), J(0,0,0), sm=., ., ., a7=., a8=., a9=., E, y, NULL, 1, mk, (1\1\0\0), one, 0, 1, E, (1\1\2\2), (1\2\3\4), J(0,2,0), 1, 1), V, mk'; sm
* An output that is also another argument is refused before anything is written
trelm: V=7; _robust_work(V, J(0,0,0), J(0,0,0), sm=., ., ., V, a8=., a9=., E, y, NULL, 1, E, one, one, 0, 1, E, one, u, J(0,2,0), 1, 1)
trelm: V=J(4,1,7); _robust_work(V, J(0,0,0), J(0,0,0), sm=., ., ., a7=., a8=., a9=., E, y, &V, 1, E, one, one, 0, 1, E, one, u, J(0,2,0), 1, 1)
trelm: V'
* A wrong argument is named in the order the types are checked: the scores
* before the covariates, the covariates (a row of pointers), the kind (a
* 1 x 1 real), the count (the last argument) before the mode
trelm: _robust_work(V=0, J(0,0,0), J(0,0,0), sm=., ., ., a7=., a8=., a9=., E, "y", 1, 1, E, one, one, 0, 1, E, one, u, J(0,2,0), 1, 1)
trelm: _robust_work(V=0, J(0,0,0), J(0,0,0), sm=., ., ., a7=., a8=., a9=., E, y, 1, 1, E, one, one, 0, 1, E, one, u, J(0,2,0), 1, 1)
trelm: _robust_work(V=0, J(0,0,0), J(0,0,0), sm=., ., ., a7=., a8=., a9=., E, y, NULL, 1, E, one, one, (0,1), 1, E, one, u, J(0,2,0), 1, 1)
trelm: _robust_work(V=0, J(0,0,0), J(0,0,0), sm=., ., ., a7=., a8=., a9=., E, y, NULL, 1, E, one, one, 0, 1, E, one, u, J(0,2,0), "1", (1,1))
* SRS matrices asked for without the variance come back as zeros; no stage runs and the stage counts stay as they were
trelm: V=J(0,0,0); V2=5; V3=5; a7=9; rw(V, V2, V3, sm=., a7, a8=., a9=., y, E, one, u, 1, 1), V2, V3, a7; sm
