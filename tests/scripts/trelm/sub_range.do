* Reading a block between two corners
trelm: x = (1,2,3\4,5,6\7,8,9)
trelm: x[|2,2\3,3|]
trelm: x[|2,2|]
trelm: x[|.,2\.,.|]
trelm: x[|2,.\2,.|]
trelm: x[|.,.|]
trelm: x[|1.9,3|]
* Reversed, outside or malformed ranges
trelm: x[|3,3\2,2|]
trelm: x[|4,1|]
trelm: x[|0,1|]
trelm: x[|1,1\1,4|]
trelm: x[|2|]
trelm: x[|(1,1,1)|]
trelm: x[|(1,1\1,1\1,1)|]
* Vectors take one position per corner
trelm: v = (10,20,30,40)
trelm: v[|2\3|]
trelm: v[|.|]
trelm: v[|2.9|]
trelm: v[|3\.|]
trelm: v[|0|]
trelm: v[|0.5|]
trelm: v[|5|]
trelm: c = (10\20\30)
trelm: c[|2\3|]
trelm: c[|3|]
* Blocks of strings and complex values
trelm: s = ("a","b","c"\"d","e","f")
trelm: s[|1,2\2,3|]
trelm: z = (1+1i, 2\3, 4-2i)
trelm: z[|.,2\.,2|]
trelm: z[|2,2|]
* Storing into a block changes the variable in place
trelm: x[|1,1\1,2|] = (-1,-2); x
trelm: x[|3,3|] = 0; x
trelm: x[|2,.\3,.|] = (0,0,0\0,0,0); x
trelm: v[|2\3|] = (0,0); v
trelm: x[|1,1\1,2|] = (1,2,3)
trelm: x[|1,1|] = "a"
trelm: x[|1,1|] = (1,2)
trelm: x[|5,5|] = 1
trelm: z[|1,1\2,1|] = (7\8); z
trelm: s[|2,1|] = "q"; s
trelm: s[|1,1|] = 1
* A matrix stored into itself
trelm: x[|.,.|] = x; x
* The range matrix must be a real array; a temporary target refuses
trelm: r = "a"
trelm: x[|r|]
trelm: x[|r|] = 1
trelm: (-x)[|1,1|] = 5
trelm: x
