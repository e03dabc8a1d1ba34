* Five variables in dataset order, a sort order and a label to follow them.
set obs 1
generate v1 = 1
generate v2 = 2
generate v3 = 3
generate v4 = 4
generate v5 = 5
label variable v4 "fourth"
sort v3 v1
* Without after() the listed variables go first, in the order listed.
order v5 v3
list
* With after() they follow the anchor; the others keep their order.
order v4 v1, after(v2)
list
order v3 v5, after(v4)
list
* The last variable as the anchor puts them at the end; an abbreviated
* anchor and a repeated variable are read as the command's own.
order v2 v5, aft(v1)
list
order v4 v4 v3, after(v5)
list
* The values, labels and the sort order move with their variables.
describe
* Refused, changing nothing: the anchor among the moved, an anchor or a
* variable that does not exist, no variables, two anchors, other options.
order v1 v2, after(v1)
order v1, after(nosuch)
order nosuch
order
order v1, after(v2 v3)
order v1, first
list
