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
* The forms that are not allowed
ado uninstall
ado uninstall [x]
ado bogus stuff
ado dir, bogus
