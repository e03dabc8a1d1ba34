* Installing packages from a local site into a scratch PLUS: the files
* land in letter folders, the database records them, and a refused or
* failed installation leaves both as they were
capture program drop putlines
program putlines
    gettoken f 0 : 0
    file open h using `"`f'"', write replace
    foreach l of local 0 {
        file write h `"`l'"' _n
    }
    file close h
end
capture program drop showtrk
program showtrk
    * the database without its installation dates
    file open h using `"`1'/orvel.trk"', read
    file read h line
    while r(eof) == 0 {
        if substr(`"`macval(line)'"', 1, 2) != "D " display `"`macval(line)'"'
        file read h line
    }
    file close h
end
quietly cd "`c(tmpdir)'"
local t "`c(tmpdir)'"
mkdir s
mkdir w
sysdir set PLUS "`t'/plus"
quietly putlines s/orvel.toc "p xyz"
quietly putlines s/xyz.pkg "d xyz: the test package" "f Xyz.ADO" "f xyz.do" "g LINUX64 xyz_linux.plugin xyz.plugin" "g WIN64 xyz_win.plugin xyz.plugin" "F xyz.style"
quietly putlines s/Xyz.ADO "program xyz" "display " "end"
quietly putlines s/xyz.do "* an ancillary file"
quietly putlines s/xyz_linux.plugin "not really a library"
quietly putlines s/xyz.style "a style"
quietly putlines s/only.pkg "d installation files only" "f only.ado"
quietly putlines s/only.ado "* only"
quietly putlines s/broken.pkg "d a file is missing on the site" "f broken.ado" "f missing.ado"
quietly putlines s/broken.ado "* broken"
* The first installation into an empty directory
net install xyz, from("`t'/s")
showtrk "`t'/plus"
confirm file "`t'/plus/x/xyz.ado"
confirm file "`t'/plus/style/xyz.style"
shell test -x "`t'/plus/x/xyz.plugin" && echo executable
capture confirm file "`t'/plus/x/xyz.do"
display _rc
* The same files again: nothing to do, the database untouched
net install xyz
showtrk "`t'/plus"
* A file that differs is refused unless replace is given
quietly putlines s/Xyz.ADO "program xyz" "display 2" "end"
net install xyz
type "`t'/plus/x/xyz.ado"
net install xyz, replace
type "`t'/plus/x/xyz.ado"
showtrk "`t'/plus"
net install xyz, force
* A download that fails copies nothing
net install broken
capture confirm file "`t'/plus/b/broken.ado"
display _rc
* An installation held by another leaves nothing written
quietly putlines plus/locked "held"
net install only
capture confirm file "`t'/plus/o/only.ado"
display _rc
erase "`t'/plus/locked"
* A database that cannot be read back stops the installation after the
* files were put in place: they are put back as they were, with nothing
* left beside them
copy "`t'/plus/orvel.trk" "`t'/trk.keep"
quietly putlines plus/orvel.trk "not a database"
quietly putlines s/Xyz.ADO "program xyz" "display 3" "end"
net install xyz, replace
type "`t'/plus/x/xyz.ado"
local left : dir "`t'/plus/x" files "*"
display `"`left'"'
copy "`t'/trk.keep" "`t'/plus/orvel.trk", replace
* Ancillary files go to the working directory, or the other directory
net get only
quietly cd w
net get xyz
net get xyz
quietly cd ..
net set other "`t'/w"
net get xyz, all
* A text file's line ends become LF; other files keep their bytes
quietly putlines s/crlf.pkg "d line ends" "f Crlf.ADO" "f crlf.plugin"
file open h using s/Crlf.ADO, write replace
file write h "line1" _char(13) _char(10) "line2" _char(13)
file close h
copy s/Crlf.ADO s/crlf.plugin
net install crlf
quietly checksum "`t'/plus/c/crlf.ado"
display r(filelen)
quietly checksum "`t'/plus/c/crlf.plugin"
display r(filelen)
* A package's file named outside the site's folder (a ".." step or an
* absolute path) is refused before anything is fetched, by get and
* install alike
quietly putlines secret.txt "outside the site"
mkdir s/sub
foreach f in ../secret.txt sub/../../secret.txt `t'/secret.txt {
    quietly putlines s/out.pkg "d reaches out" "f only.do" "f `f'"
    capture noisily net get out
    display _rc
}
quietly putlines s/out.pkg "d reaches out" "g LINUX64 ../secret.txt x.plugin"
net install out
quietly putlines s/out.pkg "d reaches out" "g LINUX64 x.plugin ../../x.plugin"
net install out
local left : dir "`t'/w" files "*"
display `"`left'"'
* A package of a version this program does not know is refused, however
* large the number
quietly putlines s/new.ado "* new"
foreach v in 4 99999999999999999999 {
    quietly putlines s/new.pkg "v `v'" "d from the future" "f new.ado"
    capture noisily net install new
    display _rc
}
capture confirm file "`t'/plus/n/new.ado"
display _rc
* A site's file that is not a regular file (here a FIFO) is refused as a
* file that cannot be opened rather than waited on
quietly putlines s/ff.pkg "d a FIFO among the files" "f ff.ado"
shell mkfifo s/ff.ado s/fifo.pkg
net install ff
capture confirm file "`t'/plus/f/ff.ado"
display _rc
net describe fifo
* Arguments
net install
net install xyz, bogus
net install "`t'/s/xyz.pkg", from("`t'/s")
