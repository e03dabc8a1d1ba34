* scalars on one line, matrices boxed in column blocks
trelm: (1,2\3,4)
trelm: (1,2\2,1)
trelm: 1-2i
trelm: 3i
trelm: -1.5
trelm: (1+2i, 3 \ 3, 4)
trelm: (1, 1+2i \ 1-2i, 4)
trelm: J(0,3,1)
trelm: J(3,30,1)
trelm: ("abc", "d" \ "e", "fgh")
trelm: (1234567, 2 \ 3, 4)
trelm: (., .a)
trelm: J(1,2,"x")
set linesize 40
trelm: J(2,2,"abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz")
