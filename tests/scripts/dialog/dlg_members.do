* The numbers, truth values, texts and vectors a dialog keeps beside its
* controls: made by the create member of the dialog or of a page, changed
* by their member functions; diagnostics show only with debug on.
capture program drop tryit
program tryit
    capture noisily `0'
    display "r(" _rc ")"
end
* The elements of an array of the dialog: count, then each in brackets.
capture program drop showarr
program showarr
    local n = `.mem_dlg.`0'.arrnels'
    local out
    forvalues i = 1/`n' {
        local out `"`out' [`.mem_dlg.`0'[`i']']"'
    }
    display `"`n':`out'"'
end
quietly cd ../../fixtures/dialog
_dialog create mem
quietly cd ../../scripts/dialog

* Creation: a second create of the same kind keeps the object and its value
.mem_dlg.create DOUBLE x
.mem_dlg.x.increment
display "`.mem_dlg.x.value' `.mem_dlg.x.classname' `.mem_dlg.x._parent'"
.mem_dlg.create DOUBLE x
display "`.mem_dlg.x.value'"
* another kind under that name is refused, and says so even with debug off
tryit .mem_dlg.create STRING x
tryit .mem_dlg.create PDOUBLE x
tryit .mem_dlg.create BOOLEAN _dlg_version
display "`.mem_dlg.x.value' `.mem_dlg.x.classname' `.mem_dlg._dlg_version'"
* a persistent object is of its plain kind too
.mem_dlg.create PDOUBLE pd
tryit .mem_dlg.create DOUBLE pd
display "`.mem_dlg.pd.classname' `.mem_dlg.pd.isofclass d_double' `.mem_dlg.pd.isofclass d_persistent'"
* on a page the object is the page's, its parent still the dialog
.mem_dlg.main.create PSTRING ps
display "`.mem_dlg.main.ps.classname' `.mem_dlg.main.ps._parent' [`.mem_dlg.main.ps.value']"
* LIST and ARRAY add an empty array unless the name is taken
.mem_dlg.create LIST lst
.mem_dlg.lst.Arrpush "kept"
.mem_dlg.create ARRAY lst
tryit .mem_dlg.create LIST x
display "`.mem_dlg.lst.arrnels' `.mem_dlg.lst[1]' `.mem_dlg.x.classname'"
* a missing name or kind
tryit .mem_dlg.create DOUBLE
tryit .mem_dlg.create LIST
tryit .mem_dlg.create
tryit .mem_dlg.create FLOAT f
tryit .mem_dlg.create DOUBLE 9x

* Truth values
.mem_dlg.create BOOLEAN b
.mem_dlg.b.settrue
display "`.mem_dlg.b.value'"
.mem_dlg.b.setfalse
display "`.mem_dlg.b.value'"
* a name is found relative to the dialog first, then as a global name
.mem_dlg.b.storeClsObjectExists main.tx
display "`.mem_dlg.b.value'"
.mem_dlg.b.storeClsObjectExists mem_dlg
display "`.mem_dlg.b.value'"
.mem_dlg.b.storeClsObjectExists nosuch
display "`.mem_dlg.b.value'"
tryit .mem_dlg.b.storeClsObjectExists

* Numbers
.mem_dlg.create DOUBLE n
.mem_dlg.n.increment
.mem_dlg.n.increment
.mem_dlg.n.decrement
display "`.mem_dlg.n.value'"
global NUM 42
.mem_dlg.create STRING numtext
.mem_dlg.numtext.setvalue 17
foreach a in 2.5 -1.5e3 "literal 7" "global NUM" "class x.value" "class numtext.value" "class x" . {
    .mem_dlg.n.setvalue `a'
    display `"`a' -> `.mem_dlg.n.value'"'
}
* a quoted number is refused and the value stays
.mem_dlg.n.setvalue 3
tryit .mem_dlg.n.setvalue "2"
display "`.mem_dlg.n.value'"
* the size of an array; 0 for an object that is not one
.mem_dlg.n.storeClsArraySize lst
display "`.mem_dlg.n.value'"
.mem_dlg.n.storeClsArraySize x
display "`.mem_dlg.n.value'"
tryit .mem_dlg.n.storeClsArraySize nosuch
tryit .mem_dlg.n.storeClsArraySize

* Texts: one token, quotes honoured
.mem_dlg.create STRING s
.mem_dlg.s.setstring hello
display "`.mem_dlg.s.value'"
.mem_dlg.s.setvalue "two words"
display "`.mem_dlg.s.value'"
.mem_dlg.s.setvalue two words
display "`.mem_dlg.s.value'"
.mem_dlg.s.storeDialogClassName
display "`.mem_dlg.s.value'"
* format fills a template's numbered places with the other arguments,
* each resolved; one argument is the text itself
.mem_dlg.s.format "{0} has {1} obs" auto "global NUM"
display "`.mem_dlg.s.value'"
.mem_dlg.s.format "literal x"
display "`.mem_dlg.s.value'"
.mem_dlg.s.format "bad {0" x
display "[`.mem_dlg.s.value']"
* append up to 5,399 bytes; past that it is refused and the value stays
.mem_dlg.s.setvalue "`=5000*"a"'"
.mem_dlg.s.append "`=398*"b"'"
display strlen("`.mem_dlg.s.value'")
.mem_dlg.s.append c
display strlen("`.mem_dlg.s.value'") " " substr("`.mem_dlg.s.value'", -3, .)
tryit .mem_dlg.s.append d
display strlen("`.mem_dlg.s.value'") " " substr("`.mem_dlg.s.value'", -3, .)
* a number list becomes its numbers, each followed by a blank
foreach l in 1/3 "1(2)7 10" "3 1/x" "" {
    .mem_dlg.s.setvalue "`l'"
    .mem_dlg.s.expandNumlist
    display `"`l' -> [`.mem_dlg.s.value']"'
}
* the string elements of an array joined, quoted when more than one
.mem_dlg.create ARRAY qa
.mem_dlg.qa.Arrpush "a b"
.mem_dlg.qa.Arrpush b(c)
.mem_dlg.qa.Arrpush `"say "hi""'
.mem_dlg.s.storeClsArrayToQuotedStr qa
display `"[`.mem_dlg.s.value']"'
.mem_dlg.create ARRAY one
.mem_dlg.one.Arrpush "x y"
.mem_dlg.s.storeClsArrayToQuotedStr one
display `"[`.mem_dlg.s.value']"'
.mem_dlg.one.Arrpop
.mem_dlg.one.Arrpush f(x)
.mem_dlg.s.storeClsArrayToQuotedStr one
display `"[`.mem_dlg.s.value']"'
tryit .mem_dlg.s.storeClsArrayToQuotedStr nosuch

* Tokenizing a text into an array
.mem_dlg.create ARRAY arr
.mem_dlg.s.setvalue `"a b "c d""'
.mem_dlg.s.tokenize arr
showarr arr
.mem_dlg.s.setvalue "a, b, c"
.mem_dlg.s.tokenizeOnStr arr ", "
showarr arr
* after a quoted element the separator makes an empty one, as two do
.mem_dlg.s.setvalue `""a b", c,,d"'
.mem_dlg.s.tokenizeOnStr arr ,
showarr arr
.mem_dlg.s.setvalue "a;b,c"
.mem_dlg.s.tokenizeOnChars arr ";,"
showarr arr
* the set is read by characters, not bytes
.mem_dlg.s.setvalue "xéyüz"
.mem_dlg.s.tokenizeOnChars arr "üé"
showarr arr
.mem_dlg.s.tokenizeOnChars arr
showarr arr
* an empty separator, an unbalanced quote or an unknown array change nothing
tryit .mem_dlg.s.tokenizeOnStr arr ""
tryit .mem_dlg.s.tokenizeOnStr arr
showarr arr
.mem_dlg.s.setvalue `"a "b"'
tryit .mem_dlg.s.tokenize arr
showarr arr
tryit .mem_dlg.s.tokenize nosuch
tryit .mem_dlg.s.tokenize
.mem_dlg.s.setvalue ""
.mem_dlg.s.tokenize arr
showarr arr

* Vectors
.mem_dlg.create SVECTOR v
.mem_dlg.v.store 3 c
display "`.mem_dlg.v.size' `.mem_dlg.v.values.arrnels'"
tryit .mem_dlg.v.store 0 x
tryit .mem_dlg.v.store 1001 x
tryit .mem_dlg.v.store
tryit .mem_dlg.v.store "1" x
.mem_dlg.v.store 1000 last
display "`.mem_dlg.v.size'"
.mem_dlg.v.dropall
display "`.mem_dlg.v.size' `.mem_dlg.v.position' `.mem_dlg.v.values.arrnels'"
* findstr is exact
.mem_dlg.v.store 1 Apple
.mem_dlg.v.store 2 apple
.mem_dlg.v.findstr apple
display "`.mem_dlg.v.position'"
.mem_dlg.v.findstr APPLE
display "`.mem_dlg.v.position'"
.mem_dlg.v.swap 1 2
display "`.mem_dlg.v.values[1]' `.mem_dlg.v.values[2]'"
tryit .mem_dlg.v.swap 3 1
tryit .mem_dlg.v.swap 1 3
tryit .mem_dlg.v.swap 1
* copies: empty elements become empty texts, numbers their %g form
.mem_dlg.v.dropall
.mem_dlg.v.store 1 a
.mem_dlg.v.store 3 b
.mem_dlg.v.copyToString s
display `"[`.mem_dlg.s.value']"'
.mem_dlg.v.copyToArray arr
showarr arr
.mem_dlg.arr.Arrpush 2.5
.mem_dlg.v.copyFromArray arr
display "`.mem_dlg.v.size' `.mem_dlg.v.position' [`.mem_dlg.v.values[2]'] [`.mem_dlg.v.values[4]']"
tryit .mem_dlg.v.copyFromArray nosuch
tryit .mem_dlg.v.copyFromArray s
tryit .mem_dlg.v.copyToArray x
tryit .mem_dlg.v.copyToString n
tryit .mem_dlg.v.copyToString nosuch
* an element that would pass 5,399 bytes is left out, shorter ones still go in
.mem_dlg.v.dropall
.mem_dlg.v.store 1 "`=5000*"a"'"
.mem_dlg.v.store 2 "`=500*"b"'"
.mem_dlg.v.store 3 c
.mem_dlg.v.copyToString s
display strlen("`.mem_dlg.s.value'") " " substr("`.mem_dlg.s.value'", -3, .)
* a long text is cut at a character's start
global LONG = 2700*"é"
.mem_dlg.v.store 1 global LONG
display strlen("`.mem_dlg.v.values[1]'") " " ustrlen("`.mem_dlg.v.values[1]'")

* withvalue: the value must stand in for an "@"
tryit .mem_dlg.n.withvalue script nosuch
tryit .mem_dlg.s.withvalue script nosuch
.q = .d_double.new
tryit .q.withvalue script @

* With debug on the diagnostics show
set debug on
foreach c in "create DOUBLE" "create LIST" "create FLOAT f" `"n.setvalue "2""' "n.storeClsArraySize nosuch" "n.withvalue x" "s.tokenize nosuch" "s.tokenizeOnStr nosuch ," "s.tokenizeOnChars nosuch ;" "v.store 0 x" "v.store" "v.swap 1 9" "v.swap 1" "v.copyFromArray nosuch" "v.copyFromArray s" "v.copyToArray nosuch" "v.copyToArray s" "v.copyToString arr" "v.copyToString nosuch" `"s.format "bad {0" x"' {
    tryit .mem_dlg.`c'
}
.mem_dlg.s.setvalue "`=5000*"a"'"
.mem_dlg.s.append "`=399*"b"'"
tryit .mem_dlg.s.append c
.mem_dlg.s.setvalue `"a, "b"'
foreach c in "tokenize arr" "tokenizeOnStr arr ," "tokenizeOnChars arr ," {
    tryit .mem_dlg.s.`c'
}
tryit .q.withvalue script @
.mem_dlg.n.setvalue 2.5
tryit .mem_dlg.n.withvalue script @
set debug off
