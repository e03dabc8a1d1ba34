* Loop lines whose expressions call functions, read scalars through
* scalar(), read coefficients or refer to macros are kept compiled from one
* pass to the next; what they leave must be what the same lines leave
* compiled afresh. Each loop below has a twin whose assignment is written
* so that it is compiled every pass (scalar define), and both show their
* values to the last bit.
*
* Functions and scalar() in the condition and the body.
scalar i = 0
while scalar(i) < 1000 {
    scalar i = scalar(i) + 1
}
display i
scalar i = 0
scalar s = 0
while abs(i) < 300 {
    scalar i = mod(i, 1000) + 1
    scalar s = s + sqrt(i) * ln(i) - max(i, 150, s / 1000)
}
display %21x s
scalar i = 0
scalar s = 0
while abs(i) < 300 {
    scalar define i = mod(i, 1000) + 1
    scalar define s = s + sqrt(i) * ln(i) - max(i, 150, s / 1000)
}
display %21x s
scalar i = 0
scalar u = 0
set seed 12345
while i < 50 {
    scalar i = i + 1
    scalar u = u + runiform() * cond(i > 25, 2, 1)
}
display %21x u
scalar i = 0
scalar u = 0
set seed 12345
while i < 50 {
    scalar i = i + 1
    scalar define u = u + runiform() * cond(i > 25, 2, 1)
}
display %21x u
* A value of the same number as a literal of the line, and a zero of the
* other sign than one.
scalar z = 3
scalar i = 0
while i < 6 {
    scalar i = i + 1
    scalar z = z * -1 + 0 * i + min(z, 3)
}
display z
scalar m = 1
scalar i = 0
while i < 4 {
    scalar i = i + 1
    scalar m = m * -0
    scalar q = 1 / (m - 0) + (m == 0)
}
display m "  " q "  " %21x m
* A scalar that a variable of its name joins: scalar() reads on the
* scalar, a plain name the variable; the variable renamed and dropped.
drop _all
set obs 2
scalar k = 0
scalar t = 0
while scalar(k) < 6 {
    scalar k = scalar(k) + 1
    scalar t = t + abs(k) * 10
    if scalar(k) == 2 generate k = 100 + _n
    if scalar(k) == 4 rename k kk
}
display scalar(k) "  " t
drop kk
generate v = 3
scalar t = 0
scalar n = 0
capture noisily while n < 5 {
    scalar n = n + 1
    scalar t = t + max(v, n)
    if n == 2 replace v = 30
    if n == 3 drop v
}
display n "  " t
generate v = 3
scalar n = 0
capture noisily while n < 5 {
    scalar n = n + 1
    scalar t = max(v, n)
    if n == 2 {
        drop v
        generate str1 v = "a"
    }
}
display n "  " t
drop v
* A saved result read by the lines, changed by a program the body runs.
program define setr, rclass
    return scalar x = `1'
end
setr 1
scalar n = 0
scalar t = 0
while n < 4 {
    scalar n = n + 1
    scalar t = t + r(x) * abs(n)
    setr n
}
display t
* A scalar made a string, a matrix or dropped mid-loop.
scalar i = 0
capture noisily while i < 5 {
    scalar i = i + 1
    scalar w = abs(i) * 2
    if i == 3 scalar w = "text"
    if i == 4 matrix i = (9)
}
display "`=scalar(w)'"
capture scalar drop w
capture matrix drop i
scalar i = 0
capture noisily while i < 5 {
    scalar i = i + 1
    scalar w = scalar(i) + 1
    if i == 3 scalar drop i
}
* A failure while the program runs (a text grown too long) ends the loop
* with its message and code.
scalar i = 0
capture noisily while i < 10 {
    scalar i = i + 1
    scalar len = strlen(string(i) * cond(i < 4, i, 1e10))
}
display i "  " len "  " _rc
* Coefficients: read again after each new fit, in place of another of the
* same shape or of another regressor, and a standard error.
drop _all
set obs 6
generate x = _n
generate z = _n ^ 2
generate y = 2 * x + mod(_n, 3)
quietly _regress y x
scalar i = 0
scalar c = 0
while i < 6 {
    scalar i = i + 1
    scalar c = c + _b[x] + _se[x] * 0 + round(_b[_cons], .001)
    if i == 2 quietly replace y = 3 * x + mod(_n, 2)
    if i == 2 quietly _regress y x
}
display %21x c
scalar i = 0
scalar c = 0
quietly replace y = 2 * x + mod(_n, 3)
quietly _regress y x
while i < 6 {
    scalar i = i + 1
    scalar define c = c + _b[x] + _se[x] * 0 + round(_b[_cons], .001)
    if i == 2 quietly replace y = 3 * x + mod(_n, 2)
    if i == 2 quietly _regress y x
}
display %21x c
scalar i = 0
capture noisily while i < 4 {
    scalar i = i + 1
    scalar b = _b[x] + _se[x]
    display %9.4f b
    if i == 2 quietly _regress y z
}
display i
* Macros in the lines: each pass reads the line as its macros expand it,
* the kept line only while they hold the values it was kept with.
scalar i = 0
local n 3
local step 1
while i < `n' {
    scalar i = i + `step'
    display i
    if i == 2 local n 5
    if i == 4 local step 0.5
}
local n 10
scalar i = 0
scalar s = 0
while scalar(i) < `n' {
    scalar i = scalar(i) + 1
    scalar s = s + i * `n'
}
display i "  " s
* The settings and the version the lines were compiled under.
generate kval = 7
scalar j = 0
scalar t = 0
set varabbrev on
capture noisily while j < 3 {
    scalar j = j + 1
    scalar t = t + abs(kv)
    if j == 2 set varabbrev off
}
set varabbrev on
display j "  " t
local v = c(version)
forvalues pass = 1/2 {
    scalar i = 0
    while i < 2 {
        scalar i = i + 1
        scalar p = -2 ^ 2 + abs(i) * 0
    }
    display p
    version 4
}
version `v'
* A program redefined with other lines in the same places.
program define loop_twice
    scalar i = 0
    scalar s = 0
    while i < 3 {
        scalar i = i + 1
        scalar s = s + abs(-2)
    }
    display s
end
loop_twice
loop_twice
program drop loop_twice
program define loop_twice
    scalar i = 0
    scalar s = 0
    while i < 3 {
        scalar i = i + 1
        scalar s = s + abs(-5)
    }
    display s
end
loop_twice
* An expression of a loop's body is compiled once, whatever command reads
* it and whatever it calls: the counts of the compiled expressions found
* kept and compiled afresh (_spctest kept) over a loop of 200 passes whose
* lines run in full (display, if, replace, a program's arguments).
drop _all
set obs 3
generate v = _n
generate y = 2 * v + (_n == 2)
quietly _regress y v
scalar i = 0
scalar s = 0
local n 200
_spctest kept
local found = r(found)
local compiled = r(compiled)
while scalar(i) < `n' {
    local pad x
    scalar i = scalar(i) + 1
    quietly display abs(i) + scalar(s) * 0 + _b[v]
    if mod(scalar(i), 50) == 0 scalar s = s + sqrt(i)
    quietly replace v = v + max(i, `n') * 0
}
_spctest kept
display "found kept at least `n' * 4 times: " (r(found) - `found' >= `n' * 4 & r(found) < .)
display "compiled afresh at most 10 times: " (r(compiled) - `compiled' <= 10)
display %21x s "  " v[3]
capture noisily _spctest kept now
