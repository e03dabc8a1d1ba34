* A line whose expression is two numbers and one operator, as a loop's
* `i' + 1 or `i' < 10 is: every operator on every kind of number gives what
* the general expression gives, missing values, zero divisors and results
* past the largest double included, in a program's kept lines and at once.
program define pair
    args a op b
    local r = `a' `op' `b'
    display "`a' `op' `b' = `r' (" (`a' `op' `b') ")"
end
foreach op in + - * / {
    pair 7 `op' 2
    pair 7 `op' .
    pair .b `op' 3
    pair 0 `op' 0
    pair 8e307 `op' 8e307
    pair -8e307 `op' 8e307
    pair 1e308 `op' 2
}
foreach op in < <= > >= == != {
    pair 3 `op' 4
    pair 4 `op' 4
    pair 5 `op' .
    pair . `op' 5
    pair .a `op' .
    pair .z `op' .c
    pair 8e307 `op' .
    pair 1e308 `op' .
}
* Without the ordering of the missing values every missing value is . when
* compared.
version 7: pair .a > .
version 7: pair .z == .c
version 7: pair 9e307 < .a
pair .a > .
* The same lines kept through many passes, their numbers changing.
program define turns
    local i = 0
    local s = 0
    while `i' < 300 {
        local i = `i' + 1
        local s = `s' - `i'
        local q = `i' / 4
    }
    display "`i' `s' `q'"
end
turns
turns
