* any() and all(): missing values are not 0; an empty matrix gives 0 for both
trelm: any(J(0,0,.)), all(J(0,0,.)), all((1, .)), any((0, .)), any((0, 0)), all((1, 0))
trelm: any("a")
trelm: all(&1)
* anyof() and allof(): one value against every element, by element type
trelm: anyof(("a", "b"), "b"), allof(("b", "b"), "b"), anyof((1,2), "1"), anyof((1,2), 2)
trelm: allof(J(0,0,1), J(0,0,1)), anyof(J(0,0,1), 1), anyof(1, J(0,0,1)), allof((2, 2), 2)
trelm: anyof((1,2), C(1,1)), anyof(C((1,2)), 2), anyof(C((1,2),(0,1)), C(2,1)), anyof((1, .a), .a)
trelm: p = &1; q = &2; anyof((p, q), q), anyof((p, q), &3)
trelm: anyof((1,2), (1,2))
* Counts of missing values, overall, per row and per column
trelm: missing((1,.,.a)), nonmissing((1,.,.a)), nonmissing(J(0,3,.)), missing(C((1,.), (.,2)))
trelm: x = (1, ., 3 \ .a, ., 6); rowmissing(x), rownonmissing(x); colmissing(x) \ colnonmissing(x)
trelm: rowmissing(J(2,0,.)); colnonmissing(J(0,2,.))
trelm: hasmissing((1, 2 \ 3, .)), hasmissing((1, 2)), hasmissing(J(0,0,.)), hasmissing(C(.))
trelm: missing("a")
trelm: hasmissing("a")
* In-place edits of the caller's matrix
trelm: x = (1, ., .a); _editmissing(x, 0); x
trelm: z = C((1, ., 3)); _editmissing(z, C(7, 8)); z
trelm: z = C((1, ., 3), (2, 2, 2)); _editmissing(z, .); Im(z)
trelm: x = (1, .); _editmissing(x, C(1))
trelm: x = (1, .); _editmissing(x, (1, 2))
trelm: x = (1,.,.a); _editvalue(x,.,9); x[2]; x[3]
trelm: s = ("a", "", "a"); _editvalue(s, "a", ""); s :== ""
trelm: s = ("a", "b"); _editvalue(s, "a", 1)
trelm: z = C((1, 1), (2, 3)); _editvalue(z, C(1, 3), 5); z
trelm: x = (1, 2, 3); _replacevalues(x, (0, 1, .), 7); x
trelm: x = (1, 2, 3); _replacevalues(x, (0, 1, 1), (4, 5, 6)); x
trelm: x = (1, 2 \ 3, 4); _replacevalues(x, (1, 0 \ 0, 1), (8 \ 9)); x
trelm: x = (1, 2, 3); _replacevalues(x, (0, 1, 1), (4, 5, 6 \ 7, 8, 9))
trelm: x = (1, 2, 3); _replacevalues(x, (0, 1), 1)
trelm: x = (1, 2, 3); _replacevalues(x, (0, 1, 1), "a"); x
* Views: counted through their cells; the edits, which change an array in place, refuse them
set obs 4
gen x = _n^2
replace x = . in 4
trelm: V=.; ov_view(V,.,"x"); missing(V), nonmissing(V), hasmissing(V), any(V), anyof(V, 9), allof(V, 9)
trelm: colmissing(V), rowmissing(V)'
trelm: _editmissing(V,0)
trelm: _editvalue(V, 1, 2)
trelm: V[4]
