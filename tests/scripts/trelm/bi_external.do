* Creating, finding, reading and removing externals by name
trelm: p=crexternal("e1"); nameexternal(p); crexternal("e1")==NULL
trelm: rows(*p), cols(*p)
trelm: eltype(*p)
trelm: *p = (1,2); valofexternal("e1")
trelm: v = valofexternal("e1"); v[1] = 9; valofexternal("e1")
trelm: findexternal("e1") == p
trelm: rmexternal("e1"); rows(valofexternal("e1")); findexternal("e1") == NULL
trelm: rmexternal("e1")
* Listing: newest first, by pattern
trelm: q1 = crexternal("zq1"); q2 = crexternal("zq2"); r1 = crexternal("zr1")
trelm: direxternal("zq*")
trelm: direxternal("z?1")
trelm: rows(direxternal("nomatch*")), cols(direxternal("nomatch*"))
* Names of pointers: externals, NULL and functions
trelm: nameexternal(NULL) == ""
trelm: nameexternal(&1) == ""
trelm: function f_ext() return(1)
trelm: nameexternal(findexternal("f_ext()")); findexternal("f_ext") == NULL
trelm: findexternal("nosuch()") == NULL
* Errors
trelm: crexternal("1x")
trelm: findexternal("a b")
trelm: valofexternal("")
trelm: rmexternal(1)
trelm: crexternal(("a","b"))
trelm: valofexternal(("a","b"))
trelm: valofexternal(1)
trelm: direxternal(1)
trelm: nameexternal(1)
trelm: nameexternal((NULL, NULL))
