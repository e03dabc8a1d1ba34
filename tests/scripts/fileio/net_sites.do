* Package sites in local folders: the table of contents, moving between
* sites, and package descriptions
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
mkdir s/sub
mkdir o
mkdir off
mkdir v4
quietly putlines s/orvel.toc "d Packages of the test site" "d a second line of {bf:markup}" "l other `t'/o Another site" "l rel o2 A relative link" "t sub A subdirectory" "p xyz The xyz package" "p abc.pkg The abc package" "x an ignored line"
quietly putlines s/sub/orvel.toc "p deep A package down here"
quietly putlines o/orvel.toc "d Other site"
quietly putlines off/orvel.toc "d gone" "OFF" "p never shown"
quietly putlines v4/orvel.toc "v 4" "p xyz"
quietly putlines s/xyz.pkg "v 3" "d xyz: the test package" "d Written by nobody" "f Xyz.ADO" "f xyz.do" "g LINUX64 xyz_linux.plugin xyz.plugin" "g MACINTEL64 xyz_mac.plugin xyz.plugin" "h xyz.plugin" "e" "d after the end"
quietly putlines s/abc.pkg "v x" "d abc" "F abc.txt" "G zevor abc.bin"
quietly putlines s/h.pkg "d needs a plugin" "g WIN64 h.plugin" "h h.plugin"
quietly putlines s/g.pkg "d a platform line without a name" "g LINUX64 "
quietly putlines s/v.pkg "v 4" "d too new"
* Sites that cannot be made current leave the current site as it was
quietly net from "`t'/o"
net from s
net from "`t'/none"
net from "`t'/off"
net from "`t'/v4"
net query
* A site with every kind of entry, then moving about it
net from "`t'/s"
net cd sub
net cd ..
net cd .
net cd .x
net cd nosuch
net link other
net cd "`t'/s"
net link rel
net link nosuch
net link
* Package descriptions
net from "`t'/s"
net describe xyz
net d abc
net describe h
net describe g
net describe v
net describe nosuch
net describe "`t'/o/../s/xyz.pkg"
net describe xyz, from("`t'/s") bogus
net describe
* Journal issues and bulletins under the sites S_QJ and S_QRB name
mkdir j
mkdir j/qj3-4
mkdir b
mkdir b/qrb54
quietly putlines j/qj3-4/orvel.toc "d Issue 3-4" "p st0001_1 a package of the issue"
quietly putlines j/qj3-4/st0001_1.pkg "d st0001_1: from the journal" "f st0001.ado"
quietly putlines b/qrb54/orvel.toc "d Bulletin 54"
global S_QJ "`t'/j"
global S_QRB "`t'/b"
net qj 3-4
net qj qj3-4 st0001.1
net qrb 54
net QRB qrb-54
net qj 3
net qrb x
net qj 3-4 st0001.1 more
* Searches refused before anything is asked
net search
net search a + b
net search a&b
net search abcdef abcdef abcdef abcdef abcdef abcdef abcdef abcdef abcdef abcdef abcdef abcdef abcdef abcdef abcdef abcdef abcdef abcdef abcdef abcdef abcdef abcdef abcdef abcdef abcdef abcdef abcdef abcdef abcdef abcdef
net search x, pkg toc
net search x, everywhere filenames
net search x, filenames toc
net search x, bogus
* The settings and the subcommands that are not there
net query
net set ado "`t'/nosuchdir/sub"
net set other "`t'/o"
net query
net set other
net set bogus x
net bogus
net from "`t'/s" extra
