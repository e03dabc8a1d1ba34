* an empty table lists nothing
constraint dir
* define by number, with or without the word define
constraint 3 x = 1
constraint define 1 [eq1]x - [eq1]y = 0
constraint def 12   z = 2
constraint dir
constraint list 1/3
constraint d 12
constraint l _all
* a text keeps its trailing blanks
local t "w = 4  "
constraint 5 `t'
constraint get 5
display "[`r(contents)']"
* typed, and in a do-file, the blanks at the end of the line stay part of the text
constraint 6 v = 6  
constraint dir 6
constraint get 6
display "[`r(contents)']"
run ../../fixtures/constraint_trailing.do
constraint get 7
display "[`r(contents)']"
constraint drop 6 7
* get
constraint get 3
display r(defined) " [`r(contents)']"
constraint get 4
display r(defined) " [`r(contents)']"
* a number without a text drops it
constraint 3
constraint dir
* 2000 can be defined but free never offers it
constraint 2000 a = b
constraint get 2000
display r(defined)
constraint free
display "`r(free)'"
constraint 1999 c = d
constraint free
display "`r(free)'"
* drop
constraint drop 1 1999
constraint dir
constraint drop 7/9
constraint drop _all
constraint dir
* what fails
constraint 0 x = 1
constraint 2001 x = 1
constraint 2.5 x = 1
constraint 6 "x = 1"
constraint get
constraint get 3 4
constraint get 2001
constraint drop
constraint dir 0/3
constraint frobnicate
constraint
