* Where written files land, whichever command writes them: a finished file
* has the mode of any new file (the shell's touch, under the same umask),
* a link is followed to the file it names and stays a link, and a device
* is written in place and stays a device.
cd "`c(tmpdir)'"
shell mkdir wt
cd wt
program samemode
    shell touch ref_new && stat -c %a ref_new `0' > modes.txt
    tempname h
    file open `h' using modes.txt, read text
    file read `h' ref
    foreach f of local 0 {
        file read `h' m
        if "`m'" != "`ref'" display "`f' has another mode than a new file"
    }
    file close `h'
    display "modes checked"
end
gdi init 6 4 255 255 255
gdi line 0.1 0.1 0.9 0.9
gdi end
foreach e in png pdf svg eps gif tif jpg ps {
    quietly translate @Graph g.`e'
}
quietly _asis save live
set obs 3
generate x = _n
generate y = 4 - _n
quietly gr7 y x, saving(old)
quietly save d
quietly outfile using o
quietly outsheet using s
quietly copy o.raw c.raw
quietly log using l, text
quietly log close
quietly _zipfile z.zip o.raw
trelm: _chdir(".")
trelm mlib create lw
samemode g.png g.pdf g.svg g.eps g.gif g.tif g.jpg g.ps live.gph old.gph d.dta o.raw s.out c.raw l.log z.zip lw.mlib
* through links: to files that exist, to one that does not yet, and to a
* device
shell ln -s g.png lg.png && ln -s d.dta ld.dta && ln -s new.raw lo.raw && ln -s c.raw lc.raw
shell ln -s s.out ls.out && ln -s l.log ll.log && ln -s live.gph la.gph && ln -s z.zip lz.zip
shell printf '%s\n' svg dta raw txt log out gph zip | xargs -I@ ln -s /dev/null null.@
translate @Graph lg.png, replace
translate @Graph null.svg, replace
_asis save la, replace
_asis save null, replace
save ld, replace
save null, replace
outfile using lo, replace
outfile using null, replace
outsheet using ls, replace
outsheet using null, replace
copy o.raw lc.raw, replace
copy o.raw null.txt, replace
log using ll, replace text
log close
log using null, replace text
log close
_zipfile lz.zip o.raw, overwrite
_zipfile null.zip o.raw, overwrite
shell find . -type l | sort
shell test -c /dev/null && echo /dev/null is still a device
samemode g.png d.dta new.raw c.raw s.out l.log live.gph z.zip
* what went through a link reads back
use ld, clear
list
type lo.raw
