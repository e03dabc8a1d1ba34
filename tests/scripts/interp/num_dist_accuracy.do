* Tails of the incomplete beta come from the exact argument, not from 1 - x
* true .935199941975068 and .0648000580249317
display %21.15g ibeta(0.001, 5, 1e-30) " " %21.15g ibetatail(0.001, 5, 1e-30)
* true .299210916583950 and 7.68454187044718e+20 (a flat tail: 13 digits of t)
display %21.15g ttail(0.01, 1e21) " " %21.15g invttail(0.01, 0.3)
* true .690683680866397, .506199105963545 and 2.91650721628307e-31
display %21.15g F(0.01, 5, 1e-30) " " %21.15g nbinomial(0.01, 1, 1e-30) " " %21.15g invnbinomial(0.01, 1, 0.5)
* true .0499999999999999765 and .950000000000000024: the x of a t with df 1e10
* is one part in 1e7 off its complement
display %21.18g ttail(1e10, 1.6448536271038499) " " %21.18g ttail(1e10, -1.6448536271038499)
* Where t*t passes the largest double the tails are still there
* true .00485263285755870, .00970526571511740 and .995147367142441
display %21.15g ttail(0.01, 1e200) " " %21.15g tprob(0.01, 1e200) " " %21.15g ttail(0.01, -1e200)
* true 1.01414553014661e-100 and 1.02849115631634e+199: the inverse finds its root out there
display %21.15g ttail(0.5, 1e199) " " %21.15g invttail(0.5, 1e-100) " " %21.15g ttail(0.5, invttail(0.5, 1e-100))
display %21.15g invt(0.5, 1e-100)
* a root past the largest double is .
display invttail(0.5, 1e-160) " " invFtail(1, 0.5, 1e-100)
* true 4.85263285755870e-205
display %21.15g tden(0.01, 1e200)
* The F family where df1 f passes the largest double
* true 1.00000000000000e-300, 3.56442480522093e-07 and 1.54422064420370e-304
display %21.15g Ftail(1e10, 2, 1e300) " " %21.15g F(1, 1e-9, 1e300) " " %21.15g Fden(1e10, 0.01, 1e300)
* true 5.99999999999999931e+307 and 6.00000000000012619e+307, the roots at these tails
display %24.17g invFtail(1, 0.5, 7.287733182213148795e-78) " " %24.17g invF(1, 1e-3, .3012689015489717829)
* t tails at large df read from the small argument: true 6.22424534783879e-16 and 1.24877496485677e-15
display %21.15g ttail(2e6, 8) " " %21.15g ibetatail(0.5, 143558.5, .00022285596888373533)
* Densities at huge parameters
* true .398942280401433, .352065326751647, 35682482.3230554 and 8.92062058076385e-09
display %21.15g tden(1e15, 0) " " %21.15g tden(1e10, .5) " " %21.15g betaden(1e15, 1e15, .5) " " %21.15g chi2den(1e15, 1e15)
* true 28.2091265611021 and 8.920620580763854e-09 (the chi-squared above)
display %21.15g Fden(2e4, 2e4, 1) " " %21.15g gammaden(5e14, 2, 0, 1e15)
* true 1.463363786e-348, below the doubles: 0, not a quotient by .
display tden(1e10, 40) " " tden(1e4, 40)
* Derivatives of the incomplete gamma on the continued-fraction side
* true -.197425419579202 and -.0793086162964554; at (.5, .3), series side, true .62614765583991265
display %21.15g dgammapda(2, 3) " " %21.15g dgammapdada(2, 3) " " %21.15g dgammapdada(.5, .3)
* ln gamma past the largest double is .; below it a number (true 8.41764929903973e+307)
display lngamma(2e305) " " lngamma(1.3e305) " " %21.15g lngamma(1.2e305)
* Noncentral t tails and densities
* true 2.16877000578841e-18 and 4.81148521751030e-27: not symmetric in t
display %21.15g ntden(30, 10, 1) " " %21.15g ntden(30, 10, -1)
* true 1.45893557515498e-68 and 7.95378222275401e-35: nt rises with t
display %21.15g nt(30, 10, -50) " " %21.15g nt(30, 10, -3)
* true 7.95378222275401e-35: the upper tail with the signs turned
display %21.15g nttail(30, -10, 3)
* in the bulk the values are as before: .239698123620296, .760301876379704, .212251563241127
display %21.15g nt(30, 10, 9) " " %21.15g nttail(30, 10, 9) " " %21.15g ntden(30, 10, 9)
