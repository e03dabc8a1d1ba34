* dir and ls: the names go to ls as they are, blanks and wildcards included
shell printf 'x' > "utl a b.txt" && printf 'y' > utl_1.txt && printf 'z' > utl_2.txt
ls "utl a b.txt", wide
dir utl_*.txt, w
ls utl_none.txt, w
ls "utl a b.txt", wide nonsense
* discard: command files are read again, r() is cleared, and open postings
* are written and closed first
shell printf 'program utl_hello\ndisplay "first"\nend\n' > utl_hello.ado
utl_hello
shell printf 'program utl_hello\ndisplay "second"\nend\n' > utl_hello.ado
utl_hello
postfile h x using utl_post, replace
post h (1)
post h (2)
checksum utl_1.txt
discard
utl_hello
display "[`r(checksum)']"
post h (3)
quietly describe using utl_post
display r(N)
discard x
* discard: the matrix language's autoloaded functions go, to be read from
* their files at the next call; functions defined in the session stay
trelm: real scalar utl_f() return(1)
trelm mosave utl_f(), replace
trelm drop utl_f()
trelm: real scalar utl_g() return(2)
trelm: utl_f()
trelm describe, all
discard
trelm describe, all
trelm: utl_f() + utl_g()
trelm describe, all
trelm drop utl_f() utl_g()
erase utl_f.mo
* debug
debug
debug nonesuch
debug sizes
debug term
debug obstest
* the class system's objects: debug class dumps them, discard frees them
* with their class definitions
class utl_pt {
double x = 1
}
.utl_p = .utl_pt.new
debug class, top summary
debug class, type(x)
debug class, bogus
discard
.utl_q = .utl_pt.new
debug class, summary
* datatimer reads or stores cells in a loop
drop _all
set obs 10
generate x = _n
datatimer x, rep(2) loop
datatimer x = 5, store rep(1) loop
datatimer x = 7 in 2/3, sto rep(1) loop
datatimer x = 9 in 4, store rep(1)
datatimer x in 5, rep(1)
list x in 1/4, noobs
datatimer x, rep(1) null
datatimer x = 1, rep(1) null
datatimer x = 1, rep(1)
datatimer x, rep(1) store
datatimer x, rep(0)
datatimer x, rep(1000001) loop
datatimer x x, rep(1) loop
datatimer, rep(1)
* _check_eclass
_check_eclass
shell rm -f "utl a b.txt" utl_1.txt utl_2.txt utl_hello.ado utl_post.dta
