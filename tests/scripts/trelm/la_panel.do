* _DMD_PDmean_u(): each panel's selected rows lose the mean of those rows
trelm: X=(1\2\6); m=0; _DMD_PDmean_u((1,3),X,(1\1\1),m); X; m
trelm: X=(1,10\3,20\5,30\7,40\9,50); P=(1,2,0\3,5,0); s=(1\1\1\0\1); m=J(1,2,0)
trelm: Y=X; _DMD_PDmean_u(P,Y,s,m); Y
trelm: Y[1..2,.] == X[1..2,.] :- (2,15), Y[4,.] == X[4,.], m == (7,40)
* A panel with no selected row is left alone and leaves 0/0 in m; first > last does nothing
trelm: Y=X; _DMD_PDmean_u((1,2\4,4),Y,(1\1\1\0\1),m); Y == X :- (2,15\2,15\0,0\0,0\0,0); m[1] != m[1]
trelm: Y=X; _DMD_PDmean_u((3,2),Y,J(5,1,1),m); Y == X
* Refused before anything is read or written
trelm: Y=X; _DMD_PDmean_u((1\5),Y,J(5,1,1),m)
trelm: _DMD_PDmean_u((1,6),Y,J(5,1,1),m)
trelm: _DMD_PDmean_u((0,2),Y,J(5,1,1),m)
trelm: _DMD_PDmean_u((1,.),Y,J(5,1,1),m)
trelm: _DMD_PDmean_u((1,5),Y,J(4,1,1),m)
trelm: _DMD_PDmean_u((1,5),Y,J(5,1,1),0)
trelm: _DMD_PDmean_u((1,5),Y*1i,J(5,1,1),m)
trelm: _DMD_PDmean_u((1,5),Y,J(5,1,"1"),m)
trelm: Y == X
* _DMD_GETvarsb_u(): the columns of X spread over the intervals of t; a missing t is above every cut
trelm: R=J(6,3,0); _DMD_GETvarsb_u(J(6,1,1),(.5\1\1.5\2\3\.),(1,2),R); R
trelm: J(1,6,1)*R*J(3,1,1)
trelm: X=(1,2\3,4\5,6); R=J(3,7,9); _DMD_GETvarsb_u(X,(0\5\1),(1,4),R); R
* Cut points out of order are taken as they come; no cut points write nothing
trelm: R=J(1,3,0); _DMD_GETvarsb_u((1),(2),(3,1),R); R
trelm: R=J(1,1,9); _DMD_GETvarsb_u((1),(2),J(1,0,0),R); R
trelm: _DMD_GETvarsb_u(X,(0\5\1),(1,4),J(3,5,0))
trelm: _DMD_GETvarsb_u(X,(0\5\1),(1,4),J(2,6,0))
trelm: _DMD_GETvarsb_u(X,(0\5),(1,4),J(3,6,0))
trelm: _DMD_GETvarsb_u(X,(0\5\1),J(0,2,0),J(3,6,0))
trelm: _DMD_GETvarsb_u(X,("0"\"5"\"1"),(1,4),J(3,6,0))
set obs 1
generate x = 1
trelm: V=.; ov_view(V,1,1); _DMD_GETvarsb_u(X,(0\5\1),V,J(3,6,0))
