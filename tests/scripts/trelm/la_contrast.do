* contrastmat(): one row per contrast, one column per level
trelm: contrastmat("a",3)
trelm: contrastmat("AR",3)
trelm: contrastmat("g",3) :- (-1,2,-1\-1,-1,2)/3
trelm: contrastmat("h",4) :- (1,-1/3,-1/3,-1/3\0,1,-1/2,-1/2\0,0,1,-1)
trelm: contrastmat("j",4) :- (-1,1,0,0\-1/2,-1/2,1,0\-1/3,-1/3,-1/3,1)
trelm: contrastmat("r",3,J(1,0,.),J(1,0,.),2)
trelm: contrastmat("r",3)
* Orthogonal polynomials: orthonormal values over 3 (the normaliser of each point), each row summing to 0
trelm: C = contrastmat("q",3); mreldif(C*3, (-1,0,1\1,-2,1):*(sqrt(1.5)\sqrt(.5))) < 1e-14, sum(abs(rowsum(C))) < 1e-14
trelm: C = contrastmat("p",4,(1,2,4,8)); sum(abs(rowsum(C))) < 1e-14, abs(C[1,.]*C[2,.]') < 1e-15, abs(C[2,.]*C[3,.]') < 1e-15
trelm: contrastmat("p",3,(1,2,3)) == contrastmat("q",3), contrastmat("pw",3,.,(1,1,1)) == contrastmat("q",3)
* Weights: the weighted mean in g, the weighted later levels in h
trelm: contrastmat("gw",3,.,(1,2,1)) :- (-1,2,-1\-1,-2,3)/4
trelm: contrastmat("hw",3,.,(1,1,3)) :- (1,-1/4,-3/4\0,1,-1)
* Empty levels get no coefficients and are passed over by the others
trelm: contrastmat("a",4,.,.,.,(0,1,0,0))
trelm: contrastmat("ar",4,.,.,.,(0,1,0,0))
trelm: contrastmat("g",4,.,.,.,(0,0,1,0)) :- (-1,2,0,-1\0,0,0,0\-1,-1,0,2)/3
trelm: C = contrastmat("q",4,.,.,.,(0,0,1,0)); C[1..2,3]' == (0,0), C[3,.] == J(1,4,0), mreldif(C[1..2,(1,2,4)]*3, (-1,0,1\1,-2,1):*(sqrt(1.5)\sqrt(.5))) < 1e-14
* The base: a level value when levels are given (else its index), otherwise a level number
trelm: contrastmat("r",3,(10,20,30),.,20)
trelm: contrastmat("r",3,(10,20,30),.,2)
trelm: contrastmat("g",3,.,.,3)
* Refused operators, counts and vectors
trelm: contrastmat("rw",3)
trelm: contrastmat("aw",3)
trelm: contrastmat("ga",3)
trelm: contrastmat("",3)
trelm: contrastmat("x",3)
trelm: contrastmat("abc",3)
trelm: contrastmat("a",1)
trelm: contrastmat("a",2.5)
trelm: contrastmat("a",3,(1,2,3,4))
trelm: contrastmat("h",3,.,(1,0,1))
trelm: contrastmat("h",3,.,(1,.a,1))
trelm: contrastmat("a",3,.,.,.,(0,1.5,0))
trelm: contrastmat("a",3,.,.,.,(0,256,0))
trelm: contrastmat("r",3,.,.,4)
trelm: contrastmat("r",3,(10,20,30),.,5)
trelm: contrastmat("p",3,(1,2.5,3))
trelm: contrastmat("a",3,J(0,0,.))
trelm: contrastmat("a",(3,3))
trelm: contrastmat(1,3)
trelm: contrastmat("a","3")
trelm: contrastmat("a",3,.,.,(1,2))
