* matrix cat: blocks side by side and in bands, with their names
matrix A = (1,2\3,4)
matrix colnames A = a b
matrix rownames A = r1 r2
matrix B = (5\6)
matrix colnames B = c
matrix rownames B = s1 s2
matrix C = (7\8\9)
matrix D = (1\2\3\4)
matrix rownames D = d1 d2 d3 d4
matrix colnames D = d
matrix X = (0)
matrix cat X = A , B
matrix list X
* a name without a separator counts as ","
matrix cat X = A B
matrix list X
* a band of two blocks under A; the first band names the columns
matrix cat X = A \ B , B
matrix list X
matrix cat X = A \ A
matrix list X
* a full band closes at once: ", D" then widens the whole matrix
matrix cat X = A \ A , D
matrix list X
* a transposed block gives its column names as row names
matrix cat X = A' , B
matrix list X
matrix cat X = B' \ B'
matrix list X
* failures leave X as it was
matrix cat X = A , C
matrix cat X = A \ B
matrix cat X = A \ B \ B
matrix cat X = A \ C
matrix cat X = A \ A , B
matrix list X
matrix cat X = A , nosuch
matrix cat X =
matrix cat
matrix cat X A
matrix cat X = A ,
matrix cat _b = A
matrix cat 1x = A
* the word is not abbreviated
matrix ca X = A
