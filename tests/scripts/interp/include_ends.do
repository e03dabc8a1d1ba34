* An included file's lines read as if typed where include stands: its end
* shows no prompt of its own, whatever the file's last bytes are.
tempname f
foreach k in plain noend blanks empty comment {
    file open `f' using inc_`k'.do, write replace
    if "`k'" == "plain" file write `f' "display 1" _n "display 2" _n
    if "`k'" == "noend" file write `f' "display 1" _n "display 2"
    if "`k'" == "blanks" file write `f' "display 1" _n _n _n
    if "`k'" == "comment" file write `f' "display 1" _n "* last" _n
    file close `f'
}
file open `f' using inc_outer.do, write replace
file write `f' "include inc_plain.do" _n "display 3" _n "include inc_noend.do" _n
file close `f'
include inc_plain.do
display "after plain"
include inc_noend.do
display "after noend"
include inc_blanks.do
display "after blanks"
include inc_empty.do
display "after empty"
include inc_comment.do
display "after comment"
include inc_outer.do
display "after nested"
do inc_outer.do
display "after do"
include inc_noend.do
