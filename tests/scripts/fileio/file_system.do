* Directories and whole files, worked on in the session's own temporary folder
quietly cd "`c(tmpdir)'"
display "`c(pwd)'" == "`c(tmpdir)'"
pwd x
cd /nonexist/at/all
cd a b
quietly cd
display "`c(pwd)'" == "`c(tmpdir)'"
mkdir n
mkdir n
mkdir n/m, public
mkdir n/m/k, bogus
rmdir n
rmdir n/m
rmdir n
rmdir n
rmdir n, bogus
mkdir ""
quietly cd ..
quietly cd "`c(tmpdir)'"
* Copies read back byte by byte: plain, refused, appended, replaced, text
file open h using a.txt, write
file write h "x" _char(13) _char(10) "y" _char(13)
file close h
copy a.txt
copy nosuch.txt b.txt
copy a.txt b.txt
copy a.txt b.txt
copy a.txt b.txt, append
hexdump using b.txt
copy a.txt b.txt, replace text
hexdump using b.txt
copy a.txt b.txt, bogus
mkdir d
copy a.txt d/
hexdump using d/a.txt
copy a.txt d
copy a.txt http://127.0.0.1/x.txt
cp a.txt c.txt
hexdump using c.txt
* A failed copy leaves the destination as it was
copy d c.txt, replace
hexdump using c.txt
* Renaming
_renamefile b.txt d/a.txt
_renamefile nosuch.txt e.txt
_renamefile b.txt e.txt
hexdump using e.txt
confirm file b.txt
