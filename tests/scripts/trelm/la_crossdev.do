* crossdev() forms (X - x)'(Z - z) without building the centred copies
trelm: X=(1,2\3,4); m=(2,3); crossdev(X,m,X,m)
trelm: crossdev(X,1,m,X,1,m)
* A centring value for the constant: the symmetric form scales its count by it once, the general form twice
trelm: m=(2,3,.5); crossdev(X,1,m,X,1,m)
trelm: Y=X; crossdev(X,1,m,Y,1,m)
trelm: crossdev(X,(2,3),(1\2),X,(2,3)), crossdev(X,(2,3),(1\2),Y,(2,3))
* Weights, and rows skipped as in cross()
trelm: X=(1,2\3,4\5,.); crossdev(X,(1,1),(1\2\1),X,(1,1))
trelm: quadcrossdev((1e16\1\-1e16),1,(0,0),(1\1\1),1,(0,0))
trelm: crossdev((1\2),(1\1),(1\2),1)
* A missing centring value gives zeros, not an error
trelm: crossdev(X,(1,.),X,(1,1))
* Bad arguments
trelm: crossdev(X,m,X)
trelm: crossdev(X,(1,2,3,4),X,(1,2))
trelm: crossdev(X,(1\2),X,(1\2))
trelm: crossdev(X,(1,1),(1,1\1,1),X,(1,1))
trelm: crossdev(X,(1,1),X,"z")
