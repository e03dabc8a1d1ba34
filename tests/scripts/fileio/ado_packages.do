* The installed-package database through ado: listing, describing, finding
* and uninstalling, with a file two packages share kept until the last
capture program drop putlines
program putlines
    gettoken f 0 : 0
    file open h using `"`f'"', write replace
    foreach l of local 0 {
        file write h `"`l'"' _n
    }
    file close h
end
quietly cd "`c(tmpdir)'"
local t "`c(tmpdir)'"
mkdir s
mkdir s2
sysdir set PLUS "`t'/plus"
* Nothing installed yet
ado
ado uninstall xyz
quietly putlines s/orvel.toc "p xyz"
quietly putlines s/xyz.pkg "d xyz: the first package" "d by somebody" "f xyz.ado" "f shared.ado"
quietly putlines s/xyz.ado "* xyz"
quietly putlines s/shared.ado "* used by two packages"
quietly putlines s/abc.pkg "d abc: the regression helper" "f abc.ado"
quietly putlines s/abc.ado "* abc"
quietly putlines s2/orvel.toc "p xyz"
quietly putlines s2/xyz.pkg "d xyz again, from elsewhere" "f xyz2.ado" "f shared.ado"
quietly putlines s2/xyz2.ado "* xyz2"
quietly putlines s2/shared.ado "* used by two packages"
quietly net install xyz, from("`t'/s")
quietly net install abc
ado dir
ado dir abc
ado, find(REGRESSION)
ado dir, find(nomatch)
ado [*2]
* Uninstalling the first leaves the second as [1] and still [*2]
ado uninstall [3]
ado uninstall xyz
ado dir
ado dir [*2]
confirm file "`t'/plus/a/abc.ado"
capture confirm file "`t'/plus/x/xyz.ado"
display _rc
* One name from two sites
quietly net install xyz, from("`t'/s")
quietly net install xyz, from("`t'/s2")
ado dir
ado uninstall xyz
ado uninstall xyz from "`t'/s2"
confirm file "`t'/plus/s/shared.ado"
ado uninstall xyz
capture confirm file "`t'/plus/s/shared.ado"
display _rc
ado
* Another directory, with a database written elsewhere: full pages
mkdir h
quietly putlines h/orvel.trk "* 00000041" "*! version 1.0.0" "" "S http://example.invalid/pkgs" "N old.pkg" "D  3 Mar 2015" "U 40" "d old: an old package" "d its author" "f o/old.ado" "f o/old.ovhlp" "e" "S /somewhere" "N bare.pkg" "D 1 Jan 2016" "U 41" "e"
ado describe, from("`t'/h")
ado d [*41], from("`t'/h")
ado uninstall old, from("`t'/h")
type "`t'/h/orvel.trk"
ado dir, from("`t'/s")
* A database damaged after the chosen record: the rewrite fails, and the
* package's file and the database stay as they were
mkdir d
mkdir d/o
quietly putlines d/o/old.ado "* old"
quietly putlines d/orvel.trk "* 00000002" "*! version 1.0.0" "" "S /a" "N old.pkg" "D 1 Jan 2016" "U 1" "f o/old.ado" "e" "S /b" "N new.pkg" "v 9" "e"
ado uninstall old, from("`t'/d")
ado uninstall [1], from("`t'/d")
confirm file "`t'/d/o/old.ado"
type "`t'/d/orvel.trk"
local left : dir "`t'/d/o" files "*"
display `"`left'"'
* The new database cannot be written: the files moved aside come back
mkdir e
mkdir e/o
mkdir e/next.trk
quietly putlines e/o/old.ado "* old"
quietly putlines e/orvel.trk "* 00000001" "*! version 1.0.0" "" "S /a" "N old.pkg" "D 1 Jan 2016" "U 1" "f o/old.ado" "e"
ado uninstall old, from("`t'/e")
local left : dir "`t'/e/o" files "*"
display `"`left'"'
ado dir, from("`t'/e")
* A database listing a file outside its folder (a ".." step or an absolute
* path) is damaged: nothing is removed, neither the file it names nor the
* record
mkdir v
mkdir v/b
mkdir v/b/o
quietly putlines victim.txt "not to be erased"
quietly putlines v/b/o/own.ado "* own"
foreach f in ../../victim.txt o/../../../victim.txt `t'/victim.txt {
    quietly putlines v/b/orvel.trk "* 00000001" "*! version 1.0.0" "" "S /somewhere" "N evil.pkg" "D 1 Jan 2016" "U 1" "d evil" "f o/own.ado" "f `f'" "e"
    capture noisily ado uninstall evil, from("`t'/v/b")
    display _rc
    confirm file victim.txt
    confirm file v/b/o/own.ado
}
local left : dir "`t'/v/b" files "*"
display `"`left'"'
ado dir, from("`t'/v/b")
* The forms that are not allowed
ado uninstall
ado uninstall [x]
ado bogus stuff
ado dir, bogus
