* Java code works on value-label sets; nothing is printed but the answers
javacall Labels run, args(names values none labels none label none 1)
* setting a value makes the set; the values stay in ascending order and a
* value set again keeps one entry with the new text
javacall Labels run, args(set yesno 1 yes set yesno 0 no values yesno labels yesno)
javacall Labels run, args(set yesno 1 "yes indeed" values yesno labels yesno label yesno 1 label yesno 7)
label list yesno
* removing a value: none there is 0, a set that does not exist 111
javacall Labels run, args(unset yesno 7 unset nosuch 1 unset yesno 0 values yesno)
* creating: an existing name 110, an invalid one 198; a new set is empty
javacall Labels run, args(create yesno create 1bad create empty values empty names)
* removing a set: 0 whether it exists or not
javacall Labels run, args(remove empty remove nosuch names)
* attaching sets to variables (numbered from 1)
quietly set obs 1
generate v = 1
javacall Labels run, args(var 1 attach 1 yesno var 1 var 0 var 2 attach 2 yesno attach 1 "bad name")
describe v
list
