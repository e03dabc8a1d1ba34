* Lines across a missing row are tested only with cmiss
drop _all
input x y
0 0
. .
2 2
end
serset create x y, omitnothing
local a : serset onlines 0 1 1 1 .1 1 1 0 0 1
display "`a'"
local a : serset onlines 0 1 1 1 .1 1 0 0 0 1
display "`a'"
local a : serset onlines 0 1 3 3 .1 1 1 0 0 1
display "`a'"
local a : serset onlines 0 1 x 1 .1 1 1 0 0 1
local a : serset onlines 0 5 1 1 .1 1 1 0 0 1
* markers: the point on the edge of the box is a hit
local a : serset onpoints 0 1 2 1.5 1 1 0 0
display "`a'"
local a : serset onpoints 0 1 2 1.4 1 1 0 0
display "`a'"
* an area down to the base a = 0
drop _all
input a b
1 0
1 1
1 2
end
serset create a b
local a : serset inarea 0 1 .5 .5 0 0 0 0
display "`a'"
local a : serset inarea 0 1 .5 3 0 0 0 0
display "`a'"
* Trelm matrices become sersets
trelm M = (1,2\3,4)
serset createtrelm a b, trelmmatrix(M)
display r(N) " " serset(2,2)
serset createtrelm a b
serset createtrelm a b c, trelmmatrix(M)
serset createtrelm a b, trelmmatrix(nosuch)
serset clear
