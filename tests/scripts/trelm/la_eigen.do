* _symeigen_la() gives ascending eigenvalues and orthonormal eigenvectors; A is used up
trelm: A=(2,1\1,2); X=.; L=.; _symeigen_la(1,A,X,L); L; abs(X); rows(A), cols(A)
trelm: X=(9,9\9,9); L=.; _symeigen_la(0,(2,1\1,2),X,L); L; X
* Only the upper triangle of a real matrix is read
trelm: L=.; _symeigen_la(0,(2,5\1,2),X,L); L
trelm: S=(4,1,2\1,3,0\2,0,5); A=S; X=.; L=.; _symeigen_la(1,A,X,L)
trelm: abs(S*X-X:*L) :< 1e-12
trelm: abs(X'X-I(3)) :< 1e-12
* Complex Hermitian: only the lower triangle is read
trelm: S=(2,1-1i\1+1i,3); A=(2,99\1+1i,3); X=.; L=.; _symeigen_la(1,A,X,L); L
trelm: abs(S*X-X:*L) :< 1e-12
* Missing values and empty input
trelm: A=(1,2,3\2,.,4\3,4,5); X=.; L=.; _symeigen_la(1,A,X,L); X; L
trelm: A=J(0,0,.); X=.; L=.; _symeigen_la(1,A,X,L); rows(X), cols(X), rows(L), cols(L)
* Bad arguments
trelm: L=.; _symeigen_la(0,(2,1\1,2),L,L)
trelm: A=(2,1\1,2); _symeigen_la(0,A,A,L)
trelm: _symeigen_la((1,1),(2,1\1,2),X,L)
trelm: _symeigen_la("v",(2,1\1,2),X,L)
trelm: _symeigen_la(1,(2,1,0\1,2,0),X,L)
trelm: _symeigen_la(1,("a","b"\"c","d"),X,L)
* _eigen_la() decomposes general matrices: right vectors as columns
trelm: A=(2,0\0,3); X=.; L=.; r=0; _eigen_la(1,A,X,L,r,0); L; abs(X); rows(A), cols(A)
trelm: A=(0,-1\1,0); X=.; L=.; r=0; _eigen_la(1,A,X,L,r,0); L
trelm: abs((0,-1\1,0)*X-X:*L) :< 1e-12
trelm: G=(1,2,0\-3,1,4\0,1,1); A=G; _eigen_la(1,A,X,L,r,.); abs(G*X-X:*L) :< 1e-12
* Left vectors as conjugated rows, eigenvalues as a column
trelm: A=(0,-1\1,0); X=.; L=.; _eigen_la(2,A,X,L,r,0); rows(L), cols(L)
trelm: abs(X*(0,-1\1,0)-L:*X) :< 1e-12
trelm: A=G; _eigen_la(2,A,X,L,r,1); abs(X*G-L:*X) :< 1e-12
trelm: C=(1,2i\1+1i,3); A=C; _eigen_la(1,A,X,L,r,0); abs(C*X-X:*L) :< 1e-12
trelm: A=C; _eigen_la(2,A,X,L,r,0); abs(X*C-L:*X) :< 1e-12
* Eigenvalues only, and reciprocal condition numbers
trelm: A=(2,0\0,3); X=(7,7); L=.; r=0; _eigen_la(0,A,X,L,r,0); L; X
trelm: A=(2,0\0,3); L=.; r=1; _eigen_la(0,A,X,L,r,0); r
trelm: A=(2,1\0,3); L=.; r=1; _eigen_la(2,A,X,L,r,0); r
* Missing values and empty input
trelm: A=(1,.\0,1); X=.; L=.; r=1; _eigen_la(1.2,A,X,L,r,0); X; L; r
trelm: A=J(0,0,.); X=.; L=.; r=1; _eigen_la(2,A,X,L,r,0); rows(L), cols(L), rows(r), cols(r), rows(X)
* Bad arguments
trelm: r=0; A=(2,0\0,3); _eigen_la(1,A,X,X,r,0)
trelm: L=0; A=(2,0\0,3); _eigen_la(1,A,X,L,L,0)
trelm: _eigen_la(1,(2,0,0\0,3,0),X,L,r,0)
trelm: _eigen_la(1,(2,0\0,3),X,L,(1,1),0)
trelm: r=0; _eigen_la(1,(2,0\0,3),X,L,r,"n")
