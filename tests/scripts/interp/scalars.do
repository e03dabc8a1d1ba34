* numbers and strings
scalar x = 2
scalar list x
scalar define y = x * 1.5
scalar l y
scalar s = "hello" + " world"
scalar list s
scalar big = 123456789012
scalar small = 1e-20
scalar third = 1/3
scalar miss = .a
scalar list big small third miss
* a scalar changes kind with its value
scalar x = "now a string"
scalar list x
scalar x = 5
scalar list x
* keyword words are names before =
scalar list = 3
scalar drop = 4
scalar list list drop
* string scalars came with version 8.2
version 8.1: scalar old = "a"
version 8.2: scalar new = "a"
scalar list new
* listing and dropping
scalar dir
scalar list nosuch
scalar drop x nosuch
scalar list x
scalar drop x y
scalar list x
scalar drop
scalar drop _all
scalar list
* bad definitions
scalar 1bad = 2
scalar _n = 2
scalar x
scalar x =
scalar x = 2 if 1
scalar x = 2, opt
scalar x = nosuchvar
scalar
