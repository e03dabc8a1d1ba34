* A new user's first session: nothing lies under ~/.config, and the first
* net install makes every folder of PLUS's path (the folder of the user's
* settings private, as the program makes it for its preferences, the ado
* folders readable by all); net get, ado and ado uninstall work there too
capture program drop putlines
program putlines
    gettoken f 0 : 0
    file open h using `"`f'"', write replace
    foreach l of local 0 {
        file write h `"`l'"' _n
    }
    file close h
end
local home : environment HOME
quietly cd "`c(tmpdir)'"
mkdir site
quietly putlines site/orvel.toc "p small"
quietly putlines site/small.pkg "d small: a first package" "f small.ado" "f small.do"
quietly putlines site/small.ado "program small" "display 6 * 7" "end"
quietly putlines site/small.do "* the ancillary file"
shell test -e ~/.config || echo "no ~/.config yet"
display "`c(sysdir_plus)'"
net from "`c(tmpdir)'/site"
net install small
small
shell stat -c "%a %n" ~/.config ~/.config/orvel ~/.config/orvel/ado ~/.config/orvel/ado/plus ~/.config/orvel/ado/plus/s
net get small
confirm file small.do
ado
ado uninstall small
capture confirm file "`c(sysdir_plus)'s/small.ado"
display _rc
* PLUS elsewhere, with one to five folders of its path missing: each
* first installation there makes them all
mkdir far
foreach p in a b/a c/b/a d/c/b/a e/d/c/b/a {
    sysdir set PLUS "`c(tmpdir)'/far/`p'"
    quietly net install small
    confirm file "`c(tmpdir)'/far/`p'/s/small.ado"
}
shell cd far && find . -type d | sort | xargs stat -c "%a %n"
