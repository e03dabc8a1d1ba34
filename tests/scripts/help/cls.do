* cls empties the Results window: what came before it is gone from
* translate @Results, what comes after is there; cls itself prints nothing
display "before"
cls
display _rc
display "after"
translate @Results cls_out.txt, logo(off) cmdnumber(off) replace
program show_file
    args f
    tempname h
    file open `h' using "`f'", read text
    file read `h' line
    while r(eof) == 0 {
        display `"[`macval(line)']"'
        file read `h' line
    }
    file close `h'
end
show_file cls_out.txt
* a second cls leaves only what follows it
display "again"
cls
translate @Results cls_out.txt, logo(off) cmdnumber(off) replace
show_file cls_out.txt
* in the console a --more-- pause goes on at once, and the next line takes
* the prompt's place in the Results window
cls
display "a"
more
display "b"
translate @Results cls_out.txt, logo(off) cmdnumber(off) replace
show_file cls_out.txt
erase cls_out.txt
