expr_query
expr_query 1 + 1
error 7 * (r(type) == "numeric") + 8 * (r(varnames) == .)
expr_query "a" + "b"
error 7 * (r(type) == "string")
expr_query = 2 * "ab"
error 7 * (r(type) == "string")
error 2^3^2
error -2^2 + 10
error 2*-3 + 13
error 8/4/2 + 6
error 10 - 2 - 1
error (1 < 2 > 3) + 7
error 7 * (c(pi) > 3.14) + c(N)
error 7 * (r(nosuch) == .)
expr_query nosuch + 1
expr_query L.x
expr_query foo(1)
expr_query max(1)
expr_query max(1,)
expr_query max(1,2,3)
expr_query "a" - "b"
expr_query abs("a")
expr_query (1 + 2
expr_query 1 + 2)
expr_query "abc
expr_query 1 +
expr_query 1 2
expr_query c(nosuch)
expr_query missing(missing(1))
expr_query sum(1)+sum(1)+sum(1)+sum(1)+sum(1)
expr_query sum(1)+sum(1)+sum(1)+sum(1)+sum(1)+sum(1)
expr_query d(31feb2000)
expr_query "male":sexlbl
expr_query e(b)
expr_query _b[x]
expr_query ty(2000)
