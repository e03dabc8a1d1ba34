* update reads the levels of the installation and of an update site
quietly cd "`c(tmpdir)'"
program wr
    args name text
    file open h using `"`name'"', write
    file write h `"`text'"' _n
    file close h
end
* The status before any check, then with no level file in BASE
update
sysdir set BASE "`c(tmpdir)'/base"
mkdir base
update
display r(inst_exe) " " r(inst_ado) " " r(inst_docs) " `r(dir_ado)' `r(name_exe)'"
wr base/update "01 Dec 2017"
type base/update
update
update, class
display %td r(inst_ado) " `r(class_exe)' `r(genclass_exe)' " r(inst_exe) == td(19dec2017)
* Subcommands that are refused or retired
update swap
update ado
update utilities
update executable
update doc
update docu, from(x)
update bogus
update all, bogus
update from
update from a b
* Sites that are no update site
update from nosuch
mkdir old
wr old/orvel.upd "1410 p"
update from old
update query, from(old)
* A site named in quotes, simple or compound, is the same site; a quoted
* one may hold a blank
update query, from("old")
update from "old"
update query, from(`"old"')
mkdir "old site"
wr "old site/orvel.upd" "1410 p"
update query, from("old site")
mkdir bare
wr bare/orvel.upd "1420"
update from bare
mkdir web
wr web/orvel.upd "1420 http://127.0.0.1:9/u/"
update from web
* A site with newer ado files
mkdir site
mkdir site/u
mkdir site/u/ado
wr site/orvel.upd "1420 u/"
wr site/u/ado/update "20 Dec 2017"
wr site/u/ado/contents "20 Dec 2017 newcmd.ado"
wr site/u/ado/newcmd.ado "program newcmd"
* share/ holds no public key, so no update verifies: nothing is fetched and
* BASE keeps its level
update all, from(site)
type base/update
* Without BASE's level file there is nothing to compare with
erase base/update
update all, from(site)
wr base/update "01 Dec 2017"
* An update that cannot be verified is refused before anything else is
* asked, changed data included (tests/update_site_test.py has the refusal of
* changed data at a site that verifies)
set obs 1
update all, from(site)
