* cross() forms X'Z in one pass; the constant is the last row and column
trelm: X=(1,2\3,4); cross(X,X); cross(X,1,X,1)
trelm: cross(X,1,X,0)
trelm: cross(X,(1\2))
trelm: cross(2,(1\2\3)), cross(.,(1\2\3))
* Rows with a missing value anywhere are skipped
trelm: X=(1,2\3,.); cross(X,X)
trelm: cross((1\2\3),(1\.\1))
trelm: cross((1\.\3),(1\2\1))
* Weights: a vector weighs each row, a missing weight drops its row
trelm: X=(1,2\3,4\5,6); w=(1\2\.); cross(X,w,X); cross(X,1,w,X,1)
trelm: cross(X,(1,2,.),(1\1\1))
trelm: cross(X,2,X), cross(X,.,X)
trelm: cross(X,1,2,X,1)
* The compensated sums recover what plain sums lose
trelm: x=(1\1\1); z=(1e16\1\-1e16); cross(x,z), quadcross(x,z)
trelm: X=(1,1e16\1,1\1,-1e16); quadcross(X,X); quadcross(X,1,X,1)[3,2]
trelm: quadcross(X,(1\1\1),X)[1,2], cross(X,(1\1\1),X)[1,2]
* No rows: zeros of the full shape
trelm: cross(J(0,2,.),1,J(0,2,.),1)
* Views are read in place
set obs 3
generate a = _n
generate b = _n^2
trelm: V=.; ov_view(V,.,("a","b")); cross(V,1,V,1); quadcross(V,V)
trelm: cross(V,(1\0\1),V[.,1])
* Bad arguments
trelm: cross(X)
trelm: cross(X,1,1,X,1,1)
trelm: cross("a",X)
trelm: cross(X,(1,1),X,1)
trelm: cross(X,(1,1\1,1),X)
trelm: cross(X,(1,2),X)
trelm: cross((1\2),(1\2\3))
trelm: cross(X,1,X,"c")
