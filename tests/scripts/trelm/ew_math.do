* The numeric mapper: real in, real out; complex through the complex kernel
trelm: sqrt(J(2,3,4))
trelm: sqrt((-1, 0, ., .a)), ln((0, -1, 1, .)), exp((710, -710, 0))
trelm: factorial((0, 2.5, 168, 5)), lnfactorial((0, -1, 3))
* lnfactorial() takes exact whole numbers up to 1e304 only
trelm: lnfactorial((5, 5.000001, 4.999999, 1e304, 1e305))
trelm: printf("%21.15g %21.15g\n", lnfactorial(5), lnfactorial(1e304))
trelm: sin(1e19), cos(.), tan(0), sinh(-710), cosh(0)
trelm: asinr((1, -1, 2)), acosr((1, -1, 2)), atanr(.)
trelm: acoshr((0.5, 1)), asinhr(0)
trelm: lngamma((1, 2, 0.5)), digamma(1), trigamma(0)
trelm: sqrt("a")
trelm: sqrt(&1)
trelm: factorial(C(1))
trelm: asinr(C(1))
* A temporary is overwritten in place; a named value is left as it was
trelm: x = (4, 9); y = sqrt(x); x; y
trelm: sqrt(exp((0, 2)))
* The rounding family: missing values pass through where the rule says so
trelm: floor((1.5, -1.5, .a)), ceil((1.5, -1.5, .b)), trunc((1.5, -1.5, .c))
trelm: round((2.5, -2.5, .a)), round(1234.5678, 0.01), round(7, 0), round(7, .), round(.a, 2)
trelm: floatround((0.1, 1e39, .a)) :== (0.10000000149011612, ., .a)
trelm: mod((-1, 5, 5, 5, .), (3, -3, 0, 3, 3))
trelm: comb((5, 5, 3), (2, 6, 3)), atan2(1, 0), atan2(0, 1), atan2(., 1)
* Broadcasting: a column and a row give their outer combination
trelm: mod((7 \ 8), (2, 3, 5))
trelm: cols(mod(J(2,1,5),(1,2,3)))
trelm: round((1.26, 2.34 \ 3.55, 4.45), (0.1 \ 1))
trelm: r = mod(J(0,1,1), J(0,3,1)); rows(r), cols(r)
trelm: r = mod(J(0,0,1), J(0,0,1)); rows(r), cols(r)
trelm: mod(J(2,2,1),J(3,1,1))
trelm: mod(J(0,0,1), 1)
trelm: mod(J(0,3,1), 1)
trelm: floor("a")
trelm: floor(C(1))
trelm: mod(1, "a")
trelm: mod(&1, 1)
* Views are read through their cells
set obs 4
gen x = _n^2
replace x = . in 4
trelm: V=.; ov_view(V,.,"x"); sqrt(V)', mod(V, 3)', sqrt(V)[3]
trelm: V
* chebyeval(): a Chebyshev series at every element
trelm: chebyeval((2,0,0), -1, 1, (-1, 0.3, 1, 1.5, .))
trelm: chebyeval((2,0,0),-1,1,0.3)
trelm: chebyeval((1,2,3), 0, 2, (0.5 \ 1.5))
trelm: chebyeval(4, 0, 1, 0.5), chebyeval((1,.), 0, 1, 0.5), chebyeval(1, 1, 1, 0.5)
trelm: chebyeval(1, 0, 1, J(0,0,.))
trelm: chebyeval(J(1,0,.), 0, 1, 1)
trelm: chebyeval(1, 0, (1,2), 1)
trelm: chebyeval((1\2), 0, 1, 1)
trelm: chebyeval("a", 0, 1, 1)
