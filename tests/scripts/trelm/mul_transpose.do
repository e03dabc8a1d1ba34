* Transposition: plain for real and string values, conjugate for complex
trelm: (1,2,3)'
trelm: (1,2,3\4,5,6)'
trelm: rows(J(0,3,.)'), cols(J(0,3,.)')
trelm: (1+2i)'
trelm: (1+2i,3\4i,5-1i)'
trelm: (1i,2,3)'
trelm: ((1,2\3,4)')'
trelm: ("a","b"\"c","d")'
trelm: x = (1,2\3,4)
trelm: y = x'
trelm: x
trelm: y
trelm: c = (1+2i,3\4i,5)
trelm: c'
trelm: c
trelm: s = ("a","bc","d")
trelm: s'
trelm: s
* Ranges
trelm: 1..4
trelm: 4..1
trelm: 1::3
trelm: 2..2
trelm: 1.5..4
trelm: 1..-1.5
trelm: 1.. .
trelm: 1..(1,2)
trelm: s = "a"
trelm: s..3
trelm: 1::s
trelm: 0..3e9
trelm: 0::-3e9
trelm: 3::1.5
trelm: 0..2147483647
trelm: r = 3
trelm: (r..5)'
* The pointer cast
trelm: p = &r
trelm: *((pointer) p)
trelm: (pointer) r
