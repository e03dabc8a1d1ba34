* Running sums: missing values add nothing unless the flag makes them end the sums
trelm: runningsum((1, 2, 3)), runningsum((1, ., 3)), runningsum((1, ., 3), 1), runningsum((1, ., 3), 0)
trelm: runningsum((1 \ 2 \ 3))'
trelm: runningsum((1,.,3),1)[3]
trelm: runningsum((-8e307, -8e307, -8e307))
trelm: quadrunningsum((1,1e100,1,-1e100))[4], runningsum((1,1e100,1,-1e100))[4]
trelm: quadrunningsum((1, ., 2), 1), quadrunningsum((0.1, ., 0.2))
trelm: runningsum(C((1, ., 3), (1, 2, 3))), runningsum(C((1, ., 3), (1, 2, 3)), 1)
trelm: r = runningsum(J(0,1,.)); rows(r), cols(r)
trelm: runningsum(J(2,2,1))
trelm: runningsum(("a", "b"))
trelm: runningsum((1, 2), (1, 2))
trelm: runningsum((1, 2), "a")
* The in-place forms write into the caller's vector
trelm: y = J(1, 3, 0); _runningsum(y, (1, 2, 3)); y
trelm: y = J(1, 3, 0); _quadrunningsum(y, (1, ., 3), 1); y
trelm: y = C(J(1, 2, 0)); _runningsum(y, C((1, 2), (3, 4))); y
trelm: y = J(3, 1, 0); _runningsum(y, (1, 2, 3))
trelm: y = C(J(1, 3, 0)); _runningsum(y, (1, 2, 3))
* Views: read, and written by the in-place forms
set obs 4
gen x = _n
replace x = . in 3
gen s = 0
trelm: V=.; ov_view(V,.,"x"); runningsum(V)'; quadrunningsum(V, 1)'
trelm: S=.; ov_view(S,.,"s"); _runningsum(S, V)
list s
* classname() and structname(): the type of the instance held, else ""
trelm
struct pt {
real scalar x
}
class shape {
real scalar n
}
p = pt()
c = shape()
v = shape(2)
"[" + structname(p) + "][" + classname(c) + "][" + classname(v) + "][" + classname(p) + "][" + structname(1) + "]"
end
