* _length: the width of a graph text, from the built-in tables when
* graphexttext is off (hundredths of the font size, times 1.05 / 100)
set graphexttext off
local l : _length "abc"
display "`l'"
local l : _length abc
display "`l'"
local l : _length `"a"b"'
display "`l'"
local l : _length "A"
display "`l'"
* directives are expanded before measuring: {c 65} is A, {c TT} a minus
local l : _length "{c 65}{c TT}"
display "`l'"
local l : _length "{c 256}"
display "`l'"
* an accented letter takes its width from the character set's table
set charset latin1
local l : _length "{c e'}"
display "`l'"
set charset mac
local l : _length "{c e'}"
display "`l'"
local l : _length
display "[`l']"
* with the interface's fonts the width is that of the graph window's face
set graphexttext on
local l : _length "abc"
display `l' > 0
* each run of the markup in its own style: bold is wider, a superscript
* narrower (20 points against 36)
local a : _length "abc"
local b : _length "{bf:abc}"
local s : _length "{sup:abc}"
display `b' > `a' & `s' < `a'
local c : _length "a{bf:b}c"
display `a' < `c' & `c' < `b'
