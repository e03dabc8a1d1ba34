* Beta draws: the same kernel and stream as the expression language, for
* every method
set obs 1000
set seed 41
generate double a1 = rbeta(1, 1)
generate double a2 = rbeta(1, 2)
generate double a3 = rbeta(2, 1)
generate double a4 = rbeta(1, 3.5)
generate double a5 = rbeta(0.3, 0.4)
generate double a6 = rbeta(0.6, 0.7)
trelm: rseed(41); rbeta(1000,1,1,1) == ov_data(.,"a1"), rbeta(1000,1,1,2) == ov_data(.,"a2"), rbeta(1000,1,2,1) == ov_data(.,"a3"), rbeta(1000,1,1,3.5) == ov_data(.,"a4"), rbeta(1000,1,0.3,0.4) == ov_data(.,"a5"), rbeta(1000,1,0.6,0.7) == ov_data(.,"a6")
set seed 42
generate double b1 = rbeta(3, 3)
generate double b2 = rbeta(3, 3.5)
generate double b3 = rbeta(1.5, 5)
generate double b4 = rbeta(5, 0.5)
generate double b5 = rbeta(0.5, 5)
generate double b6 = rbeta(10, 30)
trelm: rseed(42); rbeta(1000,1,3,3) == ov_data(.,"b1"), rbeta(1000,1,3,3.5) == ov_data(.,"b2"), rbeta(1000,1,1.5,5) == ov_data(.,"b3"), rbeta(1000,1,5,0.5) == ov_data(.,"b4"), rbeta(1000,1,0.5,5) == ov_data(.,"b5"), rbeta(1000,1,10,30) == ov_data(.,"b6")
summarize a4 a5 a6 b1 b2 b3 b4 b5 b6
* the switch point follows the size of the call that made the setup, and stays
trelm: rseed(43); x = rbeta(1,6,0.6,0.7); y = rbeta(1,1,0.3,0.9); rseed(43); rbeta(1,6,0.6,0.7) == x
trelm: y = rbeta(1,1,0.3,0.9); rseed(43); (rbeta(1,1,0.6,0.7), rbeta(1,5,0.6,0.7)) == x
trelm: rseed(43); (rbeta(1,1,0.6,0.7), rbeta(1,5,0.6,0.7)) == x
* shapes outside the domain give missing cells; tiny shapes never give 0
trelm: rbeta(1,1,(0.04,1,0.1,1e6,.),(1,0.1,1,1,1))[(1,2,4,5)], rbeta(1,1,0.1,1) < .
trelm: rseed(44); x = rbeta(1,2000,0.06,1); (x :> 0) == J(1,2000,1)
trelm: x = rbeta(2,3,(1,2),(3\4)); rows(x), cols(x)
trelm: rbeta(1,1,(1,2),(1,2,3))
trelm: rbeta(1,1,"a",1)
