* subcommands whose engines are not part of this build say so; makeCns and
* dispCns need estimation results
matrix makeCns
matrix dispCns
matrix mlout
matrix post
matrix repost
* dissimilarity reaches its command: no data, no variables
matrix dissimilarity D = x
* a word that is no subcommand goes to the command file
matrix bogus 1 2
matrix
* abbreviations below their minimum are not subcommands
matrix i A = (1)
matrix in A = (1)
matrix d
matrix dro A
* element assignment: subscripts are rounded, checked against matsize and
* the matrix, whatever its size
matrix input A = (1,2\3,4)
matrix A[2,3] = 5
matrix A[101,1] = 0
matrix A[0,1] = 0
matrix A[.,1] = 0
matrix A[1.6,2.4] = 9
matrix A[1 1] = 0
matrix A[1,1] 0
matrix A[1,1] = 0 0
matrix Z[1,1] = 0
matrix 1A[1,1] = 0
matrix dir
