* erase and rm delete one file by name
shell rm -f filecmds_*
shell printf 'x\n' > filecmds_a.txt && printf 'x\n' > "filecmds b.txt"
erase filecmds_a.txt
rm "filecmds b.txt"
shell ls filecmds_* 2>/dev/null; echo none left
* one trailing period is dropped, and ~ is the home folder
shell printf 'x\n' > ~/home.txt
erase ~/home.txt.
shell test -e ~/home.txt || echo erased
* a link is removed itself, never the file it points to
shell printf 'kept\n' > filecmds_target.txt && ln -s filecmds_target.txt filecmds_link
erase filecmds_link
shell ls filecmds_*
shell ln -s filecmds_nowhere filecmds_dangling
erase filecmds_dangling
shell ls filecmds_*
erase filecmds_target.txt
* what cannot be erased
erase /
erase /no/such/folder/file.txt
erase http://example.com/a.txt
erase
erase a b
* touch is gone
touch
touch filecmds_new.txt
shell ls filecmds_* 2>/dev/null; echo nothing made
* _datatest reads every cell a number of times
set obs 3
_datatest 2
_datatest 0 s
_datatest
_datatest -1
_datatest 1.5
