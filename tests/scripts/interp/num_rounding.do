* Integer part, floor and ceiling keep a missing code; arithmetic does not
display int(2.7) " " int(-2.7) " " trunc(-0.5) " " floor(-2.5) " " ceil(-2.5) " " ceil(2.1)
display int(.a) " " trunc(.z) " " floor(.b) " " ceil(.c) " " int(.) " " .a + 0
* round to the nearest whole number or multiple of a unit
display round(2.5) " " round(-2.5) " " round(7, 5) " " round(1.234, .01) " " round(3, 0) " " round(4, .)
display round(.a) " " round(.b, 2)
* float rounds to single precision; a missing code keeps its letter
display %20.0g float(0.1) " " %20.0g float(16777217) " " float(.b) " " float(1e39)
* mod is . for a missing argument and a divisor of 0 or below
display mod(-1, 3) " " mod(7, 3) " " mod(-7, 2.5) " " mod(5.5, 2) " " mod(0, 4)
display mod(5, 0) " " mod(5, -2) " " mod(., 3) " " mod(5, .a)
* max and min skip missing values; all missing gives .
display max(., 3, 1) " " min(., 3, 1) " " max(-1, -5) " " min(2, .a, -4, 9) " " max(1, 2, 3, 4, 5, 6, 7)
display min(., .) " " max(.a, .b, .c)
* autocode: the first of the n - 1 inner partition points at or above x
display autocode(0.5, 4, 0, 2) " " autocode(7, 4, 0, 2) " " autocode(-3, 4, 0, 2) " " autocode(1.2, 4, 0, 2)
display autocode(.a, 4, 0, 2) " " autocode(1, 0, 0, 2) " " autocode(1, 1000, 0, 2) " " autocode(1, 4, 2, 2) " " autocode(1, 4, 0, .)
display autocode(0.1, 1, 0, 2) " " autocode(0.1, 1.5, 0, 3)
* Through generate, observation by observation
set obs 5
generate double x = _n - 3.5
replace x = .a in 5
generate double r = round(x)
generate double f = floor(x)
generate double c = ceil(x)
generate double m = mod(x, 2)
generate double hi = max(x, 0, .)
list
* Argument counts are checked when the line is compiled
display mod(1)
display max(1)
display round(1, 2, 3)
display int()
