shell mkdir ~/w
* filewrite() creates a file (mode 1 replaces, 2 appends) and returns its length
display filewrite("~/w/f.txt", "hello", 1)
display filewrite("~/w/f.txt", "x")
display fileread("~/w/f.txt")
display filewrite("~/w/f.txt", "hello", 2) " " filewrite("~/w/f.txt", "hello", 2)
display fileread("~/w/f.txt")
* any other mode creates, as the two-argument form does
display filewrite("~/w/f.txt", "x", 3) " " filewrite("~/w/f.txt", "x", .) " " filewrite("~/w/new.txt", "abc", 0)
display fileread("~/w/new.txt")
* appending creates a missing file
display filewrite("~/w/app.txt", "ab", 2) " " fileread("~/w/app.txt")
* an empty string truncates the file
display filewrite("~/w/f.txt", "", 1) " [" fileread("~/w/f.txt") "] " fileexists("~/w/f.txt")
* fileread() gives its error as text, filereaderror() decodes it
display fileread("~/w/nosuch.txt")
display filereaderror(fileread("~/w/nosuch.txt")) " " filereaderror("hello") " " filereaderror("fileread() error ")
display filereaderror("fileread() error 603") " " filereaderror("fileread() error 1234567") " " filereaderror("fileread() error x1")
* a folder cannot be read or written; it does not count as a file
display fileread("~/w") " " filereaderror(fileread("~/w"))
display filewrite("~/w", "x", 1)
display fileexists("~/w") " " fileexists("~/w/new.txt") " " fileexists("~/w/nosuch.txt") " " fileexists("")
display filewrite("~/w/no/such/folder/f.txt", "x", 1) " " filewrite("~/w/no/such/f.txt", "x", 2)
* nothing but the target is left behind
shell ls -a ~/w
* a file's bytes come back whole, binary ones included
display filewrite("~/w/b.bin", uchar(65) + uchar(0) + uchar(66), 1)
display ustrlen(fileread("~/w/b.bin")) " " _strisbinary(fileread("~/w/b.bin")) " " tobytes(fileread("~/w/b.bin"))
display _strisbinary(fileread("~/w/new.txt")) " " _strisbinary(fileread("~/w/f.txt"))
* over observations: every observation appends a line
set obs 3
generate n = filewrite("~/w/lines.txt", cond(_n == 2, "two|", "one|"), 2)
list, noobs sep(0)
display fileread("~/w/lines.txt")
generate str20 t = fileread("~/w/nosuch.txt")
generate e = filereaderror(t)
list e in 1, noobs
* argument counts and types
display fileread()
display fileread(1)
display filewrite("~/w/f.txt")
display filewrite("~/w/f.txt", 1)
display filewrite("~/w/f.txt", "a", "b")
display filewrite("~/w/f.txt", "a", 1, 2)
display fileexists(1)
display filereaderror(601)
