* _return sets r() aside under a name and brings it back
program t1, rclass
return scalar N = 25
return hidden local cmd "abc"
end
t1
_return hold h1
return list, all
_return hold h1
_return restore h1
return list, all
_return restore h1
* restore with hold keeps the set, so it can be restored again
_return hold a
count
_return restore a, hold
return list
count
_return restore a, h
return list
_return dir
_return restore a, bogus
_return drop a
_return drop a
_return drop
_return drop a b
_return hold
_return hold 1x
_return hold a b
_return dir x
_return bogus
* ten sets at most; a dropped slot is taken again
forvalues i = 1/10 {
  _return hold k`i'
}
_return hold k11
_return drop k3
_return hold again
_return dir
_return drop _all
_return dir
* a set held under a temporary name goes when its program ends
program t2
_return hold kept
tempname h
_return hold `h'
_return dir
end
t1
t2
_return dir
_return restore kept
return list
