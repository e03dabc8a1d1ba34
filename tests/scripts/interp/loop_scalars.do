* A while loop on numeric scalars keeps its condition and its assignments
* compiled from one pass to the next, and runs its passes in one piece
* while its body holds nothing else; what it leaves must be what the same
* lines leave compiled afresh. Most loops below have a twin whose body holds
* a line that is no kept one (local pad x), which runs its lines one by
* one, or whose assignment is written so that it is compiled every pass
* (scalar define).
*
* The counter: a million passes, to the last bit.
scalar i = 0
while i < 1000000 {
    scalar i = i + 1
}
display i "  " %21x i
scalar i = 0
while i < 1000 {
    local pad x
    scalar i = i + 1
}
display i
* Values that leave the integers, shrink to fractions and reach missing.
scalar i = 1
while i < 1e40 {
    scalar i = i * 7
}
display %21x i
scalar i = 1
while i < 1e40 {
    scalar define i = i * 7
}
display %21x i
scalar x = 0
while x < 1 {
    scalar x = x + 0.1
}
display %21x x
scalar x = 0
while x < 1 {
    scalar define x = x + 0.1
}
display %21x x
scalar y = 1
scalar k = 0
while k < 50 {
    scalar y = y * 1.1 - 0.3 / 7
    scalar k = k + 1
}
display %21x y "  " k
scalar y = 1
scalar k = 0
while k < 50 {
    local pad x
    scalar y = y * 1.1 - 0.3 / 7
    scalar k = k + 1
}
display %21x y "  " k
scalar n = 1
while n < . {
    scalar n = n * 1e100
}
display n
scalar d = 6
scalar c = 0
while c < 9 {
    scalar c = c + 1
    scalar d = d - 1
    scalar r = 12 / d
}
display c "  " d "  " r
scalar m = .
while m < 10 {
    scalar m = m + 1
}
display m
scalar q = .a
while q < .b {
    scalar q = .c
}
display q "  " (q + 1)
* Values that equal a number of their own line, a number set each pass,
* names read twice, a power and a condition on two scalars changed in the
* body.
scalar i = 5
while i != 1 {
    scalar i = i - 1
}
display i
scalar i = 0
while i < 100 {
    scalar i = i + 1
    scalar last = -7.5
}
display i "  " last
scalar i = 0
scalar s = 0
while i < 20 {
    scalar i = i + 1
    scalar s = s + i * i - (i - 1) ^ 2 / 2
}
display s
scalar i = 0
scalar top = 10
while i < top {
    scalar i = i + 1
    scalar top = top - 0.5
}
display i "  " top
scalar i = 0
while !(i >= 7) & i != . {
    scalar i = i + 1
}
display i
* A scalar made a string, dropped or made a matrix mid-loop: the line that
* reads it then fails as it always does.
scalar i = 0
while i < 5 {
    scalar i = i + 1
    if i == 3 scalar i = "x"
}
display "`=i'"
scalar i = 0
while i < 5 {
    if i == 2 scalar i = "x"
    scalar i = i + 1
}
display "`=i'"
scalar i = 0
while i < 5 {
    scalar i = i + 1
    if i == 2 scalar drop i
}
scalar i = 0
while i < 5 {
    scalar i = i + 1
    if i == 3 matrix i = (7)
}
* A variable of the scalar's name made in the body: from then on the name
* reads the variable, as in any expression; an abbreviation of a variable
* does so while abbreviations are allowed; a variable renamed to the name,
* or dropped, after which the scalar is read again.
drop _all
set obs 2
generate one = 1
scalar k = 0
while k < 4 {
    scalar k = k + 1
    if k == 2 generate k = 10 + _n
}
display k "  " scalar(k)
drop k
scalar k = 0
while k < 4 {
    scalar k = k + 1
    if k == 2 generate kval = 100
}
display scalar(k)
set varabbrev off
scalar k = 0
while k < 4 {
    scalar k = k + 1
}
display scalar(k)
set varabbrev on
scalar k = 0
while k < 4 {
    scalar k = k + 1
}
display scalar(k)
drop kval
generate z = 5
scalar k = 0
while k < 4 {
    scalar k = k + 1
    if k == 2 rename z k
}
display scalar(k)
scalar k = 0
while k < 9 {
    scalar k = k + 1
    if scalar(k) == 6 drop k
}
display scalar(k)
* An error in the body: its message and code, the pass it came in.
scalar e = 0
while e < 10 {
    scalar e = e + 1
    if e == 3 scalar f = nosuch + 1
}
display e
capture noisily {
    scalar e = 0
    while e < 10 {
        scalar e = e + 1
        scalar f = e / (e - 4)
        if e == 5 error 459
    }
}
display e "  " _rc "  " f
* Passes of every length up to twelve in a loop of another loop, and nested
* while loops.
forvalues n = 1/12 {
    scalar i = 0
    scalar s = 0
    while i < `n' {
        scalar i = i + 1
        scalar s = s + i
    }
    display "`n': " i " " s
}
scalar n = 0
scalar i = 0
while i < 30 {
    scalar i = i + 1
    scalar j = 0
    while j < i {
        scalar j = j + 1
        scalar n = n + j
    }
}
display i "  " j "  " n
* A program with a loop, run twice: the second run finds its lines kept.
program define count_to, rclass
    args top
    scalar ct_top = `top'
    scalar ct_i = 0
    scalar ct_s = 0
    while ct_i < ct_top {
        scalar ct_i = ct_i + 1
        scalar ct_s = ct_s + ct_i
    }
    display "count_to `top': " ct_i " " ct_s
    return scalar last = ct_i
end
count_to 500
count_to 500
count_to 0
display r(last)
* capture and quietly in front of a loop, and traced passes.
scalar i = 0
capture while i < 250 {
    scalar i = i + 1
}
display i "  " _rc
scalar i = 0
quietly while i < 250 {
    scalar i = i + 1
}
display i
scalar i = 0
set trace on
while i < 3 {
    scalar i = i + 1
}
set trace off
display i
