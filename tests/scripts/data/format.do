set obs 2
generate x = 1/3
generate y = 2/3
generate z = 1
generate str4 s = "ab"
format
format x y z s
format %9.2f x y
format z %9.2f
format x y z
display x[1] " " z[1]
format x %10.3g
format x
format %-12s s
format s
format s %9.2f
format x %20s
format x s %9.2f
format %9.2f x s
format %9.2q x
format x %9.2q
format x %
format x y
format x y 12
format %9.2f
format %9.2f nosuch
format x %9.2f y
format %2000.1000fc y
format
generate a = 1
generate b = 1
generate c = 1
generate d = 1
generate e = 1
generate f = 1
format x y z a b c d e f
