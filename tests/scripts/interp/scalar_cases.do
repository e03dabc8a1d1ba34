* A definition keeps the last value and its kind.
scalar x = 2
scalar list x
scalar x = "a" + "bc"
scalar list x
display x + 1
scalar define x = x + "d"
scalar list x
scalar x = 1/0
scalar list x
* The keyword words are names when "=" follows them.
scalar list = 3
scalar drop = 4
scalar list list drop
* Strings need version 8.2.
version 8.1
scalar s = "a"
scalar list s
version 8.2
scalar s = "a"
scalar list s
version 14.2
* Bad definitions are refused and make nothing.
scalar drop _all
scalar
scalar 1x = 2
scalar _n = 2
scalar x = 2 if 1
scalar x = 2, opt
scalar list x
* Listing: names right-aligned, numbers by %10.0g.
scalar x = 2
scalar longer_name = 1/3
scalar s = "text"
scalar list x
scalar l longer_name s
scalar dir
scalar list _all
scalar list nosuch
* drop needs every name to exist.
scalar drop _all
scalar a = 1
scalar b = 2
scalar drop a nosuch
scalar list a
scalar drop a
scalar list a
scalar list b
scalar drop
scalar drop _all
scalar dir
* With data the value comes from the first observation of the range.
set obs 6
generate x = 10 * _n
generate str3 s = "o"
replace s = "o3" in 3
scalar y = x
scalar list y
scalar y = x in 5
scalar list y
scalar y = x[_n+1] in 2/4
scalar list y
scalar t = s in 3
scalar list t
scalar y = x in 9
scalar list y
