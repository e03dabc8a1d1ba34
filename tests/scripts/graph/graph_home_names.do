* graph files named from the home folder: a leading ~ stands for it, as it
* does for save and use; what is written there reads back
program first_line
    tempname h
    file open `h' using `0', read text
    file read `h' line
    display `"`macval(line)'"'
    file close `h'
end
gdi init 6 4 255 255 255
gdi line 0.1 0.1 0.9 0.9
gdi end
foreach e in png svg eps pdf gif {
    translate @Graph ~/g.`e'
    confirm file ~/g.`e'
}
first_line ~/g.eps
translate @Graph ~/g.png
translate @Graph ~/g.png, replace
_asis save ~/live
_asis save ~/live
_asis save ~/live, replace
_asis use ~/live
set obs 3
generate x = _n
generate y = 4 - _n
gr7 y x, saving(~/sg)
gr7 y x, saving(~/sg)
gr7 y x, saving(~/sg, replace)
graph7 using ~/sg
translate ~/sg.gph ~/sg.eps
first_line ~/sg.eps
translate ~/nosuch.gph ~/n.eps
