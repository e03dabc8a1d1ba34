* Rows that are all missing collapse to one under the default omit rule
drop _all
input x y
1 2
. .
. .
3 4
. .
end
serset create x y
display r(N) " " r(k) " " r(id)
display serset(1,3) " " serset(2,4) " " serset(1,0) " " serset(3,1) " " serset(1,5) " " serset(.,1)
* the other omit rules, and two of them at once
serset create x y, omitanymiss
display r(N) " " r(id)
serset create x y, omitallmiss
display r(N) " " r(id)
serset create x y in 2/5, omitnothing
display r(N) " " r(id)
serset create x y, omitanymiss omitnothing
* ordered rows, and a condition
serset create x y if x < ., sort(y)
display r(N) " " serset(1,1) " " serset(2,1)
* strings: the text, the cut of a long one, and the default rule with no numbers
drop _all
input str5 s x
"ab" 1
"cde" 2
end
serset create s x
display strserset(1,2) "|" strserset(2,2) "|" strserset(1,3) "|"
serset create s
display r(N)
serset create s, omitallmiss
display r(N)
* errors of the command and of lookups
serset frob
serset 12
serset set 12
serset reset_id 2000
serset reset_id 1
serset reset_id 30
display r(N)
serset 30
display r(id)
serset sort nosuch
serset sort 9
* drop by list, one and all; dir keeps the current serset
serset drop 3/5 _all
serset drop 7
serset dir
serset discard
serset use
serset dir
serset
display r(id)
serset 0
serset drop
serset drop
serset clear
serset
display r(id)
