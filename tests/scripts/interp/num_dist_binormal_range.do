* Bivariate normal P(X <= h, Y <= k) with correlation rho; binorm is the same function
* At the origin: 1/4 + asin(rho)/(2 pi), so 1/4, 1/3 and 1/6
display %17.15f binormal(0, 0, 0) " " %17.15f binorm(0, 0, .5) " " %17.15f binormal(0, 0, -.5)
* Independence: Phi(1) Phi(2) = .82220404
display binormal(1, 2, 0) " " normal(1)*normal(2)
* Symmetric in h and k; binormal(h, k, rho) + binormal(h, -k, -rho) = Phi(h)
display binormal(-.5, 1.5, .3) " " binormal(1.5, -.5, .3) " " binormal(1.2, -.7, .4) + binormal(1.2, .7, -.4) " " normal(1.2)
* Against numerical integration of phi(x) Phi((k - rho x)/sqrt(1 - rho^2)) up to h
display %11.9f binormal(-1, .5, -.7) " " %11.9f binormal(-2, -1, .9) " " %11.9f binormal(3, -3, .8) " " %11.9f binormal(.5, .5, .5)
display %11.9f binormal(2, 1, -.95) " " %11.9f binormal(1, 1, .999) " " %11.9f binormal(2.5, -1.5, -.6) " " %11.9f binormal(.1, -.1, .2)
* Far into the tails, where the error is about 1e-16 absolute: 8.18896618e-05, 1.23233149e-11, 6.53562458e-10
display %10.4e binormal(-3, -3, .5) " " %10.4e binormal(-4, -4, -.2) " " %10.4e binormal(-6, -6, .99)
* rho = 1: Phi(min(h, k)); rho = -1: 0 when h + k <= 0, else Phi(h) + Phi(k) - 1
display binormal(.5, 2, 1) " " normal(.5) " " binormal(1, -1, -1) " " binormal(1, 1, -1) " " 2*normal(1) - 1
* Close to rho = +-1 the value nears those limits
display %11.9f binormal(1, 1, .9999999) " " %11.9f binormal(.3, .2, -.9999999) " " %11.9f normal(.3) + normal(.2) - 1
* Beyond 8 standard deviations: 0 below, the other margin above; results below 1e-15 are 0
display binormal(-9, 0, .3) " " binormal(9, 0, .3) " " binormal(8, -8, .5) " " binormal(-5, -5, -.5)
* |rho| > 1 and any missing argument give .
display binormal(0, 0, 1.1) " " binormal(0, 0, -1.0000001) " " binormal(., 0, 0) " " binormal(0, .a, 0) " " binormal(0, 0, .)
display binormal(1, 2)

* Studentized range: tukeyprob(k, df, x), srangeprob(k, r, df, x); df . is infinite
* Published 5% critical values q(k, df): 3.877 (3, 10), 2.772 (2, .), 3.314 (3, .), 4.232 (5, 20), 4.646 (10, 60), 5.218 (4, 5)
display %6.4f tukeyprob(3, 10, 3.877) " " %6.4f tukeyprob(2, ., 2.772) " " %6.4f tukeyprob(3, ., 3.314) " " %6.4f tukeyprob(5, 20, 4.232) " " %6.4f tukeyprob(10, 60, 4.646) " " %6.4f tukeyprob(4, 5, 5.218)
display %5.3f invtukeyprob(3, 10, .95) " " %5.3f invtukeyprob(2, ., .95) " " %5.3f invtukeyprob(3, ., .95) " " %5.3f invtukeyprob(5, 20, .95) " " %5.3f invtukeyprob(10, 60, .95) " " %5.3f invtukeyprob(4, 5, .95)
* Against numerical integration: .9500129112, .9499558596, .9499886452
display %12.10f tukeyprob(3, 10, 3.877) " " %12.10f tukeyprob(3, ., 3.314) " " %12.10f tukeyprob(4, 5, 5.218)
* Two means: the range is sqrt(2)|Z|, or sqrt(2)|t| for finite df
display %12.10f tukeyprob(2, ., 2) " " %12.10f 2*normal(sqrt(2)) - 1 " " %12.10f tukeyprob(2, 10, 3) " " %12.10f 1 - 2*ttail(10, 3/sqrt(2))
* Several ranges: for infinite df the r-th power of Tukey's; for finite df not (.9196377449 against .9151804666)
display srangeprob(3, 2, ., 2) " " tukeyprob(3, ., 2)^2 " " %12.10f srangeprob(3, 2, 10, 4) " " %12.10f tukeyprob(3, 10, 4)^2
* Above 25000 df the variance counts as known; at 25000 the integral gives .914437 (numerically .9144369592)
display %12.10f tukeyprob(3, ., 3) " " %12.10f tukeyprob(3, 25001, 3) " " %8.6f tukeyprob(3, 25000, 3)
* Many df against numerical integration: .9624841798 (200), .9640529602 (1000), .9643780212 (6000)
display %12.10f tukeyprob(3, 200, 3.5) " " %12.10f tukeyprob(3, 1000, 3.5) " " %12.10f tukeyprob(3, 6000, 3.5)
* Probabilities stay within [0, 1]: 0 at and below 0, at most 1 far out
display tukeyprob(3, 10, 0) " " tukeyprob(2, 10, -1) " " tukeyprob(10, 20000, 20) " " tukeyprob(3, 2, 1000)
* k an integer >= 2, r an integer >= 1, df >= 2; a missing x or p gives .
display tukeyprob(2.5, 10, 3) " " tukeyprob(1, 10, 3) " " srangeprob(3, 0, 10, 3) " " srangeprob(3, 1.5, 10, 3) " " tukeyprob(3, 1.5, 3) " " tukeyprob(2, 10, .)
* Inverses: 0 at p = 0; . at p >= 1, p < 0 and p missing
display invtukeyprob(3, 10, 0) " " invtukeyprob(3, 10, 1) " " invtukeyprob(3, 10, -.1) " " invtukeyprob(3, 10, .) " " invtukeyprob(2.5, 10, .5) " " invsrangeprob(3, 0, 10, .5)
* Round trips
display tukeyprob(3, 10, invtukeyprob(3, 10, .5)) " " tukeyprob(3, 10, invtukeyprob(3, 10, .001)) " " tukeyprob(20, 200, invtukeyprob(20, 200, .99)) " " tukeyprob(5, 2, invtukeyprob(5, 2, .9))
display %7.5f invsrangeprob(3, 2, 10, srangeprob(3, 2, 10, 4)) " " srangeprob(4, 3, ., invsrangeprob(4, 3, ., .9)) " " %6.4f invsrangeprob(3, 2, ., .81) " " %6.4f invtukeyprob(3, ., .9)
display tukeyprob(1, 2)
display invsrangeprob(1, 2, 3)

* Log inverse-gamma density: a ln b - lngamma(a) - (a + 1) ln x - b/x
display lnigammaden(1, 1, 1) " " lnigammaden(2, 3, 1.5) " " 2*ln(3) - 3*ln(1.5) - 2 " " lnigammaden(1, 1, 8e307) " " (-2*ln(8e307))
display lnigammaden(1e300, 1, 1) " " (-lngamma(1e300) - 1) " " lnigammaden(1e-300, 1, 1) " " (-lngamma(1e-300) - 1)
* Shape and scale within [1e-300, 1e300], x within [1e-300, 8e307]; b/x past the doubles gives .
display lnigammaden(0, 1, 1) " " lnigammaden(1, 0, 1) " " lnigammaden(1, 1, 0) " " lnigammaden(-1, 1, 1) " " lnigammaden(1e301, 1, 1) " " lnigammaden(1, 1e301, 1) " " lnigammaden(1, 1, 9e307) " " lnigammaden(1, 1e300, 1e-300)
display lnigammaden(., 1, 1) " " lnigammaden(1, .a, 1) " " lnigammaden(1, 1, .b)
display lnigammaden(1, 2, 3, 4)
