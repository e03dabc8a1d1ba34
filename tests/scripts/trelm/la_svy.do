* _svy(): totals, means and ratios by group with their linearised design variance.
* sv() passes no marker, no standard strata and no poststrata, one stage, scale mode 0.
trelm
void sv(e, V, S3, S4, sm, st, cn, wt, a13, K, y, g, w, fpc, str, unit, mode)
{
    _svy(e, V, S3, S4, sm, st, cn, wt, J(0,0,0), J(0,0,0), J(0,0,0), J(0,0,0), a13, a14=J(0,0,0), a15=J(0,0,0), K, y, J(0,1,0), g, J(0,2,0), 0, w, 1, fpc, str, unit, J(0,2,0), mode, 0)
}
y = (1\2\3\5); one = J(4,1,1); u = (1\1\2\2); E = J(0,1,0); Z = J(0,0,0)
end
* Means of two groups, no variance: 5 and 70/4; counts, weight totals and the summary
trelm: e=.; sm=.; st=.; cn=.; wt=.; sv(e, Z, Z, Z, sm, st, cn, wt, Z, 2, (5\10\20), (1\2\2), (1\1\3), E, E, E, 1); e; st; cn; wt; sm
* One stratum, two PSUs: the total 11 has variance 25; the mean 2.75 has 25/16, SRS var(y)/4
trelm: V=0; a13=0; sv(e, V, Z, Z, sm, st, cn, wt, a13, 1, y, one, one, E, one, u, 1); e, V, a13
trelm: V=0; S3=0; S4=0; sv(e, V, S3, S4, sm, st, cn, wt, a13, 2, y, one, one, E, one, u, 1); e, V, S3, S4
* A ratio to a variable of ones is the mean
trelm: V=0; sv(e, V, Z, Z, sm, st, cn, wt, a13, 3, (y, one), one, one, E, one, u, 1); e, V
* FPC: a rate .25 gives 18.75; a population 1.5 below 2 units, a negative one, one that varies are errors
trelm: V=0; sv(e, V, Z, Z, sm, st, cn, wt, a13, 1, y, one, one, J(4,1,.25), one, u, 1); V
trelm: V=0; sv(e, V, Z, Z, sm, st, cn, wt, a13, 1, y, one, one, J(4,1,1.5), one, u, 1)
trelm: V=0; sv(e, V, Z, Z, sm, st, cn, wt, a13, 1, y, one, one, J(4,1,-.1), one, u, 1)
trelm: V=0; sv(e, V, Z, Z, sm, st, cn, wt, a13, 1, y, one, one, (.5\.5\.5001\.5001), one, u, 1)
* A group of 2.7 is group 2, .5 is outside; the summary counts 2 inside
trelm: sv(e, Z, Z, Z, sm, st, cn, wt, Z, 1, (5\10\20), (2.7\.5\1), (1\1\1), E, E, E, 1); e; sm
* A group whose weights are all 0: status 3, mean 0; a ratio with a zero denominator: status 4
trelm: sv(e, Z, Z, Z, sm, st, cn, wt, Z, 2, (5\10\20), (1\2\2), (1\0\0), E, E, E, 1); e; st
trelm: sv(e, Z, Z, Z, sm, st, cn, wt, Z, 3, (5,1\10,0\20,0), (1\2\2), (1\1\1), E, E, E, 1); e; st
* One observation of weight 0 leaves N - 1 - z0 = 0: the SRS matrices are 0
trelm: V=0; S3=0; S4=0; sv(e, V, S3, S4, sm, st, cn, wt, a13, 1, (1\2), (1\1), (1\0), E, E, E, 1); V, S3, S4
* Poststrata (all weights 1, sizes 8: adjusted weights 4): units totals -10 and 10 give 400
trelm: P=(1,8\2,8\1,8\2,8); V=0; _svy(e, V, Z, Z, sm, st, cn, wt, p9=., p10=., Z, Z, a13, Z, Z, 1, y, E, one, J(0,2,0), 0, one, 1, E, one, u, P, 1, 0); e, V; p9, p10
* With standard strata too a total still uses the whole poststratum
trelm: V=0; _svy(e, V, Z, Z, sm, st, cn, wt, p9=., p10=., A=., B=., a13, a14=., a15=., 1, y, E, one, (1,1\1,1\2,1\2,1), 0, one, 1, E, one, u, P, 1, 0); e, V
* Standard weights 3,1 in group 1 and 1,1 in group 2: one divisor 6 over all cells, or per group
trelm: D=(1,3\2,1\1,1\2,1); _svy(e, Z, Z, Z, sm, st, cn, wt, Z, Z, A=., B=., Z, Z, Z, 2, y, E, u, D, 0, one, 1, E, E, E, J(0,2,0), 1, 0); e; A
trelm: _svy(e, Z, Z, Z, sm, st, cn, wt, Z, Z, A=., B=., Z, Z, Z, 2, y, E, u, D, 1, one, 1, E, E, E, J(0,2,0), 1, 0); e; A
* Sizes and standardisation weights must be constant (0 is a reference too) and not negative
trelm: _svy(e, Z, Z, Z, sm, st, cn, wt, p9=., p10=., Z, Z, Z, Z, Z, 1, y, E, one, J(0,2,0), 0, one, 1, E, E, E, (1,100\1,100.0001\2,5\2,5), 1, 0)
trelm: _svy(e, Z, Z, Z, sm, st, cn, wt, p9=., p10=., Z, Z, Z, Z, Z, 1, y, E, one, J(0,2,0), 0, one, 1, E, E, E, (1,0\1,100\2,5\2,5), 1, 0)
trelm: _svy(e, Z, Z, Z, sm, st, cn, wt, p9=., p10=., Z, Z, Z, Z, Z, 1, y, E, one, J(0,2,0), 0, one, 1, E, E, E, (1,100\1,-1\2,5\2,5), 1, 0)
trelm: _svy(e, Z, Z, Z, sm, st, cn, wt, p9=., p10=., Z, Z, Z, Z, Z, 1, y, E, one, J(0,2,0), 0, one, 1, E, E, E, (1,100\1,100.00001\2,5\2,5), 1, 0); p9
trelm: _svy(e, Z, Z, Z, sm, st, cn, wt, Z, Z, A=., B=., Z, Z, Z, 2, y, E, one, (1,0\1,100\2,5\2,5), 0, one, 1, E, E, E, J(0,2,0), 1, 0)
trelm: _svy(e, Z, Z, Z, sm, st, cn, wt, Z, Z, A=., B=., Z, Z, Z, 2, y, E, one, (1,1\1,-1\2,5\2,5), 0, one, 1, E, E, E, J(0,2,0), 1, 0)
* No observations, no group, no variable, a bad kind or scale mode, a bad single-unit mode
trelm: sv(e, Z, Z, Z, sm, st, cn, wt, Z, 1, J(0,1,0), E, E, E, E, E, 1)
trelm: sv(e, Z, Z, Z, sm, st, cn, wt, Z, 1, y, J(4,1,.5), one, E, E, E, 1)
trelm: sv(e, Z, Z, Z, sm, st, cn, wt, Z, 1, J(4,0,0), one, one, E, E, E, 1)
trelm: sv(e, Z, Z, Z, sm, st, cn, wt, Z, 4, y, one, one, E, E, E, 1)
trelm: _svy(e, Z, Z, Z, sm, st, cn, wt, Z, Z, Z, Z, Z, Z, Z, 2, y, E, one, J(0,2,0), 0, one, 1, E, E, E, J(0,2,0), 1, 2)
trelm: sv(e, Z, Z, Z, sm, st, cn, wt, Z, 1, y, one, one, E, E, E, 1.5)
* Ratios need pairs of columns; poststratum and standard stratum numbers must be at least 1 (nothing written)
trelm: sv(e, Z, Z, Z, sm, st, cn, wt, Z, 3, (y, y, y), one, one, E, E, E, 1)
trelm: e=7; _svy(e, Z, Z, Z, sm, st, cn, wt, p9=., p10=., Z, Z, Z, Z, Z, 1, y, E, one, J(0,2,0), 0, one, 1, E, E, E, (1,5\0,5\1,5\1,5), 1, 0)
trelm: _svy(e, Z, Z, Z, sm, st, cn, wt, Z, Z, A=., B=., Z, Z, Z, 2, y, E, one, (1,1\1,1\0,1\1,1), 0, one, 1, E, E, E, J(0,2,0), 1, 0)
trelm: e
* An output the call writes may not be another argument it uses
trelm: V=0; _svy(e, V, Z, Z, sm, st, cn, wt, Z, Z, Z, Z, a13, a13, a15=., 1, y, E, one, J(0,2,0), 0, one, 1, E, one, u, J(0,2,0), 1, 0)
trelm: yy=y; _svy(yy, Z, Z, Z, sm, st, cn, wt, Z, Z, Z, Z, Z, Z, Z, 1, yy, E, one, J(0,2,0), 0, one, 1, E, E, E, J(0,2,0), 1, 0)
trelm: yy
* SRS matrices of a total: sum((4y-11)^2)/(W*(N-1)) = 140/12 for the sample and the group
trelm: V=0; S3=0; S4=0; sv(e, V, S3, S4, sm, st, cn, wt, a13, 1, y, one, one, E, one, u, 1); V, S3, S4
* Single-unit strata (1,1,2,2 over units 1,2,3,3): mode 0 zeroes and flags; 1 skips; 2 scales by 2; 3 centres at 2.75
trelm: s2=(1\1\2\2); u2=(1\2\3\3); V=0; sv(e, V, Z, Z, sm, st, cn, wt, a13, 1, y, one, one, E, s2, u2, 0); V; sm
trelm: V=0; sv(e, V, Z, Z, sm, st, cn, wt, a13, 1, y, one, one, E, s2, u2, 1); V
trelm: V=0; sv(e, V, Z, Z, sm, st, cn, wt, a13, 1, y, one, one, E, s2, u2, 2); V
trelm: V=0; sv(e, V, Z, Z, sm, st, cn, wt, a13, 1, y, one, one, E, s2, u2, 3); V
* Two stages: unit totals 3 and 8 centred at 5.5 at rate .5 (2*.5*(2.5^2+2.5^2) = 12.5), then 1.875 within the units
trelm: V=0; _svy(e, V, Z, Z, sm, st, cn, wt, Z, Z, Z, Z, a13, a14=., a15=., 1, y, E, one, J(0,2,0), 0, one, 2, (.5,.25\.5,.25\.5,.25\.5,.25), E, (1,1\1,2\2,3\2,4), J(0,2,0), 1, 0); V; a13
* Scale modes with factors of 1 in a stratum of 4 units (sum of squares 8.75): 3/4, 1, and 4/3 in mode 0
trelm: u4=(1\2\3\4); V=0; _svy(e, V, Z, Z, sm, st, cn, wt, Z, Z, Z, Z, a13, a14=., a15=., 1, y, E, one, J(0,2,0), 0, one, 1, E, one, u4, J(0,2,0), 1, 1); V
trelm: V=0; _svy(e, V, Z, Z, sm, st, cn, wt, Z, Z, Z, Z, a13, a14=., a15=., 1, y, E, one, J(0,2,0), 0, one, 1, E, one, u4, J(0,2,0), 1, 2); V
trelm: V=0; _svy(e, V, Z, Z, sm, st, cn, wt, Z, Z, Z, Z, a13, a14=., a15=., 1, y, E, one, J(0,2,0), 0, one, 1, E, one, u4, J(0,2,0), 1, .); V
* A poststratified mean: 44/16, variance 400/16^2
trelm: V=0; _svy(e, V, Z, Z, sm, st, cn, wt, p9=., p10=., Z, Z, a13, a14=., a15=., 2, y, E, one, J(0,2,0), 0, one, 1, E, one, u, P, 1, 0); e, V
* An empty first-stage stratum: its marker is set to 0 and the summary leaves it out
trelm: mk=J(4,1,1); V=0; _svy(e, V, Z, Z, sm, st, cn, wt, Z, Z, Z, Z, a13, a14=., a15=., 1, y, mk, (1\1\0\0), J(0,2,0), 0, one, 1, E, s2, u4, J(0,2,0), 1, 0); V, mk'; sm
* A ratio to ones by standard strata is the standardised mean (weights rescaled per group: 1.25 and 4)
trelm: _svy(e, Z, Z, Z, sm, st, cn, wt, Z, Z, A=., B=., Z, Z, Z, 3, (y, one), E, u, D, 1, one, 1, E, E, E, J(0,2,0), 1, 0); e
* The SRS matrix alone brings the variance with it; without either the stage counts stay as they were
trelm: V=J(0,0,0); S3=0; S4=0; sv(e, V, S3, S4, sm, st, cn, wt, a13, 2, y, one, one, E, one, u, 1); V, S3, S4
trelm: a13=9; V=J(0,0,0); sv(e, V, Z, Z, sm, st, cn, wt, a13, 1, y, one, one, E, one, u, 1); a13, rows(V); sm
* Data, groups and the marker as views onto the dataset: the empty stratum's marker is set in the dataset
set obs 4
generate ys = cond(_n==4, 5, _n)
generate g1 = _n <= 2
generate mk = 1
trelm: Yv=.; ov_view(Yv, ., "ys"); Gv=.; ov_view(Gv, ., "g1"); Mv=.; ov_view(Mv, ., "mk"); V=0; _svy(e, V, Z, Z, sm, st, cn, wt, Z, Z, Z, Z, a13, a14=., a15=., 1, Yv, Mv, Gv, J(0,2,0), 0, one, 1, E, s2, u4, J(0,2,0), 1, 0); e, V
list mk, noobs
