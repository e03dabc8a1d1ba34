* r-class programs post r() through return; other classes may not
program t1, rclass
return scalar N = 25
return local cmd "abc"
end
t1
return list
return list N
return list cmd N
return list nosuch
return list N nosuch
display r(N) " `r(cmd)'"
return list all
return list all x
return list, bogus
* posting outside an r-class program, and the subcommands' words
return scalar x = 1
return local a b
sreturn local a b
return add
return clear x
return dir x
return bogus
return scalar
return scalar 1x = 2
return scalar y = "s"
* an r-class program that posts nothing leaves r() empty; another class
* leaves what its last command left
program t2, rclass
end
t2
return list
program t3
count
end
t1
t3
return list
* return clear forgets what was posted so far; an empty macro posts nothing
program t4, rclass
return scalar a = 1
return clear
return scalar b = 2
return local empty ""
return local c = 2*21
end
t4
return list
* return add takes over the results of the commands the program ran
program t5, rclass
count
return add
return scalar extra = 7
end
t5
return list
* a program's results are listed newest first; posting a name again
* replaces it
program t6, rclass
return scalar s1 = 1
return scalar s2 = 2
return scalar s1 = 3
return local s2 "text"
end
t6
return list
display r(s1)
* inside an r-class program: a missing or bad name, a string value
program t8, rclass
args what
if "`what'" == "noname" return scalar
if "`what'" == "badname" return scalar 1x = 2
if "`what'" == "string" return scalar y = "s"
if "`what'" == "nothing" return scalar y
if "`what'" == "add" return add x
if "`what'" == "word" return visible bogus
if "`what'" == "dropdir" return drop x
end
t8 noname
t8 badname
t8 string
t8 nothing
t8 add
t8 word
t8 dropdir
* a name of more than 17 columns is split; a long macro is cut with ..
program t7, rclass
return scalar a_rather_long_result_name = 1
local s = 300 * "a"
return local long "`s'"
end
t7
return list
