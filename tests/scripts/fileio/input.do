* input with nothing to receive values
input
* input typed values into new variables, until end
input str1 s
b
a
b
""
end
list
* a line with a missing value is asked for again
input x y
1 2
3
{3} 4
3 4
end
list
* on existing variables input adds observations
drop s
input
5 6
end
list
* a new variable on existing observations; end leaves the rest missing
input z
9
end
list
* value labels under label and automatic
drop _all
label define sex 1 male 2 female
input byte g
1
end
label values g sex
input, label
female
end
input
male
end
* new variables on two observations take two lines
input str5 who byte h:yesno, automatic
"ann" yes
"bob" no
label list
list, nolabel
* the word end in quotes is a value
input str3 w
"end"
end
list
* a long string takes the whole quoted value
input strL note
"a note, with a comma"
end
list note
* clear empties the data in memory first
input b, clear
5
6
end
describe
list
* what is refused
input q, bogus
input s s
* the input ends before end
input v
1
