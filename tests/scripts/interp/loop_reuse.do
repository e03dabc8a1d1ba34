* An expression of a loop's line is compiled once and reused while nothing it
* named has changed: each change below must give the new meaning at once.
set obs 3
generate keep = 1
generate y = _n * 10
local x = y + 1
display "`x'"
forvalues k = 1/4 {
    capture noisily local x = y + `k'
    display "`k': `x'"
    if `k' == 1 drop y
    if `k' == 2 generate y = 100
    if `k' == 3 {
        drop y
        generate x = 5
        generate y = 200
    }
}
drop y x
capture noisily local x = y + 1
display "`x'"
generate str5 y = "ab"
capture noisily local x = y + 1
local x = y + "c"
display "`x'"
drop y
generate yy = 7
local x = y + 1
display "`x'"
set varabbrev off
capture noisily local x = y + 1
set varabbrev on
generate yz = 8
capture noisily local x = y + 1
drop yy yz
* A scalar is read when the expression is compiled; a variable of the same
* name takes over from it, and the scalar comes back when the variable goes.
scalar y = 5
local x = y + 1
display "`x'"
generate y = 41
local x = y + 1
display "`x'"
drop y
local x = y + 1
display "`x'"
scalar y = 6
local x = y + 1
display "`x'"
scalar drop y
capture noisily local x = y + 1
* The same condition text with another meaning on each pass.
scalar s = 0
local n = 0
while s < 3 {
    scalar s = s + 1
    local n = `n' + 1
}
display "`n' " s
generate v = 1
local n = 0
while v[1] < 4 {
    replace v = v + 1
    local n = `n' + 1
}
display "`n'"
generate w = 1
local n = 0
capture noisily while w[1] < 3 {
    local n = `n' + 1
    drop w
    if `n' == 1 generate w = 2
    else generate str1 w = "a"
}
display "`n'"
* A version changes how an expression reads.
local x = -2^2
display "`x'"
version 4: local x = -2^2
display "`x'"
local x = -2^2
display "`x'"
* Texts that differ only in their numbers share a compiled program; literals
* that are not plain numbers keep their own.
foreach t in 1+1 2+1 1+2 0.5*4 .5*4 5.*2 007+1 1e-5*1e5 1e+2+1 2e2+2 3-1-1 -3 --3 2*-3 1/0 .+1 .a==.a 1.5.3 123456789012345678+0 (1)+(2) max(1,2,3) cond(1,2,3) 2^3^2 1==1.0 {
    capture noisily local x = `t'
    display `"`t' -> [`x']"'
}
forvalues k = 1/3 {
    generate y`k' = `k' * 1000
    local x = y`k' + `k'
    display "`x'"
}
* A literal after a sign that follows a letter belongs to a number or a name.
generate e1 = 50
local x = e1-1
display "`x'"
local x = 1e-1
display "`x'"
* A loop that walks its own macro finds its list gone.
local xs a b
foreach xs of local xs {
    display "never"
}
display "[`xs']"
* Trace, errors and continue inside loops keep their output.
set trace on
forvalues i = 1/2 {
    local j = `i' + 1
}
set trace off
forvalues i = 1/5 {
    if `i' == 2 continue
    if `i' == 4 continue, break
    display "i=`i'"
}
capture noisily forvalues i = 1/3 {
    local x = nosuchvar + `i'
}
display "`i'|`x'"
local i = 0
capture noisily while `i' < 3 {
    local i = `i' + 1
    if `i' == 2 local x = nosuch + 1
    display "i=`i'"
}
* Plain arithmetic on a line of its own: each text is read twice, the second
* time from the kept program, and both times the same way as written.
foreach t in 1+1 "1 + 1" "(1 2)+0" "1 2" "1 = 2" "1 == 1" "(1" "1)" "1+" "5 < 3" "2 >= 2" "!0" "~1" "1&0|1" ". + 1" "1.5.3" .5 "0.1 + 0.2" "1 - -1" "- 2" "(2)(3)" "9007199254740993+0" "1234567890123456+1" "3 / 4 * 1000000" "2^-1" "1 != 1" "1 ~= 2" {
    forvalues pass = 1/2 {
        local x = 7
        capture noisily local x = `t'
        display `"`pass': `t' -> [`x'] rc=`=_rc'"'
    }
}
* Lines of other forms take the full parser, before and after a kept one.
forvalues pass = 1/2 {
    local x = 3 + 4
    local y : word count a b c
    local s = "a" + "b"
    capture noisily local e = 1 + "a"
    capture noisily local r = 1 + 2 in 1
    capture noisily local c = 1 + 2 if 1
    capture noisily local o = 1 + 2, opt
    local n = 4 + 1
    local ++n
    local m = 1/0
    global G = 2 * 3
    display "`x'|`y'|`s'|`e'|`r'|`c'|`o'|`n'|`m'|$G"
}
macro drop G
forvalues pass = 1/2 {
    local x = -2^2
    version 4: local y = -2^2
    display "`x' `y'"
}
* Conditions of plain arithmetic, of other forms, and broken ones.
local i = 0
while `i' < 3 {
    local i = `i' + 1
    if `i' == 2 {
        display "two"
    }
    if `i' != 2 display "not two: `i'"
    if (`i' > 2) {
        display "three"
    }
}
forvalues pass = 1/2 {
    capture noisily if 1 < 2 { display "x" }
    capture noisily while 1 < 2 {}
    capture noisily if 1 < 2 display "one-line"
    if 0 {
        display "never"
    }
    if 1 + 1 {
        display "true"
    }
}
* Trace shows each line as written and as expanded, on every pass.
set trace on
local i = 0
while `i' < 2 {
    local i = `i' + 1
}
set trace off
display "`i'"
* A loop's line that changes only in its integers is matched as written: an
* integer that grows a digit, turns into a decimal or a negative, gets too
* long to be read exactly, or comes to equal another literal of its line,
* still reads as written.
local i = 7
while `i' < 12 {
    local i = `i' + 1
    display "`i'"
}
local x = 4
local n = 0
while `x' > -2 {
    local x = `x' - 1.5
    local n = `n' + 1
    display "`n': `x'"
}
local i = 0
while `i' != 3 {
    local i = `i' + 1
}
display "`i'"
local b = 99999999999998
forvalues k = 1/4 {
    local b = `b' * 10 + 9
    local d = `b' - 1
    display "`b' `d'"
}
forvalues k = 1/3 {
    local y = `k' + 0`k'
    local z = `k'.5 * 2
    local w = `k'`k' - `k'
    display "`y' `z' `w'"
}
* A loop's assignment reads the locals it names as expansion does: a value
* holding a reference is expanded in turn, an empty one leaves the text
* around it, a global inside a value is expanded, a text result is stored
* as text, and a broken expression fails on every pass.
local inner 5
local ref "\`inner'"
local e
global G 7
local d "\$G"
forvalues k = 1/2 {
    local x = `ref' + `k'
    local y = `e' `k' * 2
    local z = 3`e'`k'
    local w = `d' + `k'
    local s = "a" + "`k'"
    local a_1 = `k' + 1
    local v`k' = `k' * 3
    capture noisily local b = `k' +
    display "`x'|`y'|`z'|`w'|`s'|`a_1'|`v`k''|`b'"
    local inner = `inner' * 10
}
macro drop G
* A local that gave a number of the expression may next give a name, an
* operator, another kind of number or nothing; an operator may change.
generate y = 40
foreach v in 5 6 y 7 0.5 -2 12345678901234567 "" 8 {
    capture noisily local x = `v' + 1
    display "`v' -> `x'"
}
foreach op in + - * / {
    local x = 6 `op' 2
    display "6 `op' 2 = `x'"
}
drop y
* A while condition's local may turn from an integer into a decimal, a
* negative or a variable's name; continue and break, nested loops and a
* body that redefines the local the condition reads keep their meaning.
generate c = 2
local v = 0
local n = 0
while `v' < 3 {
    local n = `n' + 1
    if `n' == 1 local v = 1.5
    else if `n' == 2 local v = -4
    else if `n' == 3 local v c
    else local v = 3
    display "`n': `v'"
}
drop c
local i = 0
local s = 0
while `i' < 10 {
    local i = `i' + 1
    if `i' == 3 continue
    if `i' == 6 continue, break
    local j = 0
    while `j' < `i' {
        local j = `j' + 1
        local s = `s' + `j'
    }
}
display "`i' `s'"
local k = 0
while `k' < 4 {
    local k = `k' + 1
    if `k' == 2 local k 10
}
display "`k'"
* A loop's assignment kept with its program sees each pass's data, a
* variable made again, and a running sum that starts afresh.
generate yv = 1
forvalues k = 1/4 {
    local x = yv + `k'
    local t = sum(2)
    display "`x' `t'"
    if `k' == 2 {
        drop yv
        generate yv = 10
    }
}
drop yv
* In a program, the same loop run twice starts from its own locals.
program define count_to
    local i = 0
    while `i' < `1' {
        local i = `i' + 1
    }
    display "`i'"
end
count_to 3
count_to 5
program drop count_to
* exit inside a loop's later pass ends the program, and a loop of a do-file.
program define exit_in_loop
    local i = 0
    while `i' < 5 {
        local i = `i' + 1
        if `i' == 3 exit
    }
    display "not reached"
end
exit_in_loop
program drop exit_in_loop
local i = 0
while `i' < 5 {
    local i = `i' + 1
    if `i' == 3 exit
}
display "after the loop: `i'"
