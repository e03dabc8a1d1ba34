* factor-variable lists in matrix accum and vecaccum: a = 1,2,3,2; x = 1..4; y = 1,1,2,3; w = 1,1,1,2
input a x y w
1 1 1 1
2 2 1 1
3 3 2 1
2 4 3 2
end
* 2.a counts observations 2 and 4 (x sums 6), 3.a observation 3; the base column is zero
matrix accum A = i.a x
matrix list A
return list
* frequency weights count observation 4 twice: 2.a 3, x.2.a 10, x'x 46, N 5
matrix accum A = i.a x [fw=w]
matrix list A
* another base; the means of 1.a and 3.a are 1/4
matrix accum A = ib2.a, noconstant means(m)
matrix list A
matrix list m
* deviations from the means 1/4 and 5/2: 3/4, 1/2 and 5
matrix accum A = 3.a x, deviations
matrix list A
* an interaction with a continuous variable: 2*2 + 4*4
matrix accum A = 2.a#c.x, noconstant
matrix list A
* y'X: 2.a gives 1+3, 3.a 2, x 21, _cons 7
matrix vecaccum v = y i.a x
matrix list v
return list
* analytic weights: y*w over the mean weight 5/4 (2.a 7/1.25, 3.a 2/1.25, _cons 10/1.25)
matrix vecaccum v = y i.a [aw=w]
matrix list v
return list
matrix vecaccum v = y 2.a#c.x, noconstant
matrix list v
* y may not be a factor variable
matrix vecaccum v = i.a x
matrix vecaccum v = 1.a#c.x x
* deviations: a level that holds every observation of the sample is 0
matrix accum A = ib1.a x if a == 2, deviations
matrix list A
* weights .8,.8,.8,1.6: x^2 by level .8, 28.8 and 7.2
matrix accum A = i.a#c.x [aw=w], noconstant
matrix list A
