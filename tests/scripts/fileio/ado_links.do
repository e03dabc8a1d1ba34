* ado uninstall and net install never reach past their folder through a
* link: an entry whose folder is a link leading elsewhere, or that names
* the folder itself, is a damaged database, and nothing is removed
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
mkdir db
mkdir db/o
mkdir other
quietly putlines other/V.txt "not to be erased"
quietly putlines db/o/own.ado "* own"
shell ln -s ../other db/e
foreach f in e/V.txt e//V.txt ./e/V.txt o/../e/V.txt . o o/ e {
    quietly putlines db/orvel.trk "* 00000001" "*! version 1.0.0" "" "S /somewhere" "N evil.pkg" "D 1 Jan 2016" "U 1" "d evil" "f o/own.ado" "f `f'" "e"
    capture noisily ado uninstall evil, from("`t'/db")
    display "`f': " _rc
    confirm file other/V.txt
    confirm file db/o/own.ado
}
ado dir, from("`t'/db")
* a link as the entry is the file: only the link goes, not what it leads to
shell ln -s ../../other/V.txt db/o/link.txt
quietly putlines db/orvel.trk "* 00000001" "*! version 1.0.0" "" "S /somewhere" "N linked.pkg" "D 1 Jan 2016" "U 1" "d linked" "f o/own.ado" "f o/link.txt" "e"
ado uninstall linked, from("`t'/db")
shell test -L db/o/link.txt || echo the link is gone
confirm file other/V.txt
capture confirm file db/o/own.ado
display _rc
* net install from a local site: a file of the site that is a link out of
* it is refused, and nothing is installed
mkdir s
sysdir set PLUS "`t'/plus"
quietly putlines s/orvel.toc "p lk"
quietly putlines s/lk.pkg "d lk: a file linked out of the site" "f lk.ado" "f sec.ado"
quietly putlines s/lk.ado "program lk" "end"
shell ln -s ../other/V.txt s/sec.ado
capture noisily net install lk, from("`t'/s")
display _rc
shell find plus -type f | sort
* a link that stays inside the site is the site's own file
shell rm s/sec.ado && cp other/V.txt s/real.ado && ln -s real.ado s/sec.ado
quietly net install lk, from("`t'/s")
shell find plus -type f | sort
* an ado folder's sub-folder that is a link leading out is refused by
* net install before anything is written, by the rule ado uninstall keeps
shell rm -rf plus && mkdir -p plus && ln -s ../other plus/l
capture noisily net install lk, from("`t'/s") replace
display _rc
shell find other plus -name 'lk*' | sort
shell rm plus/l
* a record that lists one file twice is damaged: said so, nothing removed
quietly putlines db/orvel.trk "* 00000001" "*! version 1.0.0" "" "S /somewhere" "N twice.pkg" "D 1 Jan 2016" "U 1" "d twice" "f o/own2.ado" "f o/own2.ado" "e"
quietly putlines db/o/own2.ado "* own"
capture noisily ado uninstall twice, from("`t'/db")
display _rc
confirm file db/o/own2.ado
