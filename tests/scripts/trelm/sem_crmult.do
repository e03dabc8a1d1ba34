* _crmult(A,i,j,B): column i of A times row j of B; with sym also column j of A times row i of B
trelm: A = (1,2,3\4,5,6) ; B = (1,2\3,4\5,6)
trelm: _crmult(A,2,3,B)
trelm: _crmult(A,2,3,B) == A[.,2]*B[3,.], _crmult(A,2,3,B,1) == A[.,2]*B[3,.] + A[.,3]*B[2,.], _crmult(A,2,2,B,1) == 2*A[.,2]*B[2,.]
* A missing A[k,i] makes row k missing even where row j of B is zero; a missing B entry its column
trelm: _crmult((1,.,3\4,5,6),2,3,(1,2\3,4\0,0))
trelm: _crmult(A,1,1,(.,2\3,4\5,6))
* A sym of 0 or missing is off and asks for no square middle dimension
trelm: _crmult(A,2,1,(1,2\3,4),0) == A[.,2]*(1,2), _crmult(A,2,1,(1,2\3,4),.) == A[.,2]*(1,2)
trelm: _crmult(A,2,1,(1,2\3,4),1)
* _crmultI(A,i,j,n,m): column i of A into column j of a rows(A) x m result
trelm: _crmultI(A,1,2,3,3)
trelm: _crmultI(A,1,2,3,3,1)
trelm: _crmultI((1,.\3,4),2,1,2,2)
* _crImult(A,i,j,n,m): row j of A into row i of an n x cols(A) result
trelm: _crImult(A,2,1,3,rows(A))
trelm: _crImult(A,1,2,2,2,1)
trelm: _crImult((1,.,0\3,4,5),1,1,2,2)
* No rows: an empty result of the right shape
trelm: R = _crmult(J(0,3,0),1,1,B) ; rows(R), cols(R)
* Errors: indices out of range, missing, not 1 x 1, of the wrong kind
trelm: _crmult(A,0,1,B)
trelm: _crmult(A,4,1,B)
trelm: _crmult(A,1,4,B)
trelm: _crmult(A,1e10,1,B)
trelm: _crmult(A,.,1,B)
trelm: _crmult(A,(1,2),1,B)
trelm: _crmult(A,1,"a",B)
trelm: _crmult(A,1,1,("a","b"))
trelm: _crmultI(A,1,4,3,3)
trelm: _crImult(A,4,1,3,3)
trelm: _crImult(A,1,3,3,3)
* The mirrored pass must stay inside A and the result
trelm: _crmultI((1,2\3,4),1,3,3,3,1)
trelm: _crImult((1,2\3,4),3,1,3,3,1)
trelm: _crmultI(A,1,2,3,2,1)
set obs 1
gen x = 2
trelm: V = . ; ov_view(V,.,"x") ; _crmult(A,V,1,B)
trelm: _crmult(V,1,1,B)
