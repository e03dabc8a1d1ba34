* results with a category are listed only with the option all, each
* category under its own title, the ordinary results first
program th, rclass
return historical(9.2) scalar h = 1
return hidden local note "secret"
return historical scalar old = 3
return hist(11) scalar v11 = 4
return historical( 9.25 ) scalar v925 = 5
return visible scalar seen = 6
end
th
return list
return list, all
* listing by name shows any category
return list h note
display r(h) + r(v925)
* only hidden results: nothing without all
program thid, rclass
return hidden scalar x = 1
end
thid
return list
return list all
return list, all
* bad versions
program tbad, rclass
args v
return historical(`v') scalar h = 1
end
tbad 15
tbad 9.123
tbad 0
tbad x
tbad 9.
program tparen, rclass
return historical(9 scalar h = 1
end
tparen
