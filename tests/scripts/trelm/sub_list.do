* Reading x[i,j]: an element, a row, a column, the whole matrix
trelm: x = (1,2,3\4,5,6\7,8,9)
trelm: x[2,3]
trelm: x[2.9,1]
trelm: x[2,.]
trelm: x[.,1]
trelm: x[.,.]
* Lists of rows and columns, in any order and repeated
trelm: x[(3,1),(2,2)]
trelm: x[(1\3),.]
trelm: x[.,(3,1)]
* Positions outside the matrix, missing values inside a list, non-vectors
trelm: x[0.5,1]
trelm: x[4,1]
trelm: x[1,(1,4)]
trelm: x[(1,.),1]
trelm: x[(1,2\1,2),1]
trelm: x[(1,2\1,2)]
* Empty subscripts select nothing
trelm: e = J(0,0,.)
trelm: rows(e[.,.]), cols(e[.,.])
trelm: rows(x[J(1,0,.),.]), cols(x[J(1,0,.),.])
* Reading x[i] on vectors
trelm: v = (10,20,30,40)
trelm: v[3]
trelm: v[.]
trelm: v[(4,1,4)]
trelm: rows(v[J(1,0,.)]), cols(v[J(1,0,.)])
trelm: c = (10\20\30)
trelm: c[(3,2)]
trelm: v[5]
trelm: x[2]
* Assigning a row, a column, a cell and a selection
trelm: y = (1,2\3,4); y[2,.] = (9,9); y
trelm: y[.,1] = (7\8); y
trelm: y[1,2] = 0; y
trelm: y[.,.] = (1,2\3,4); y
trelm: x[(1,2),(1,3)] = (-1,-3\-4,-6); x
* A selection of the wrong shape leaves the target unchanged
trelm: x[(1,2),(1,3)] = (0,0,0\0,0,0)
trelm: x[1,.] = (0,0)
trelm: x[.,2] = (0,0,0)
trelm: x[.,.] = 0
trelm: x
* A matrix assigned into itself
trelm: y[1,2] = y
trelm: y
trelm: w = 5
trelm: w[1,2] = w
trelm: y[.,.] = y; y
trelm: y[(2,1),.] = y; y
* Assigning x[i] on vectors
trelm: v[2] = 0; v
trelm: v[(1,4)] = (-1,-4); v
trelm: v[.] = (1,2,3,4); v
trelm: v[(1,2)] = (1\2)
trelm: v[5] = 0
trelm: v[1] = (1,2)
trelm: c[(3,1)] = (33\11); c
trelm: y[1] = 0
* A subscripted expression result is not a place to assign into
trelm: (-y)[1,1] = 5
trelm: (y+y)[1] = 5
trelm: (y')[1,1] = 5
trelm: y
* Subscripts must be real
trelm: i = "a"
trelm: v[i]
trelm: x[1,i]
trelm: x[i,1] = 2
trelm: v[i] = 2
* Long subscript lists, and a vector written in reverse from itself
trelm: w = 1..150
trelm: r = w[150..1]; r[1], r[150], cols(r)
trelm: w[150..1] = w; w[1], w[75], w[150]
trelm: m = J(120,2,0); m[120..1, 2] = (1..120)'; m[1,2], m[120,2], m[1,1]
