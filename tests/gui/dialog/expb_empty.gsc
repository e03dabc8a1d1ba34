# The expression builder with nothing in memory: a control without the
# parameter member starts at Operators, whose list and description are
# empty; every live category lists "<None>" with its message.
type display "start"
key Return
wait
expbhost open
state expb/categories
show expb/category
state expb/items
show expb/description
pick expb/categories 16
show expb/items
show expb/description
# A double click on "<None>" inserts nothing.
dclick expb/items 0
state expb/expression
pick expb/categories 18
show expb/items
show expb/description
pick expb/categories 19
show expb/description
pick expb/categories 21
show expb/description
pick expb/categories 22
show expb/description
pick expb/categories 23
show expb/description
pick expb/categories 25
show expb/description
pick expb/categories 26
show expb/description
pick expb/categories 27
show expb/description
pick expb/categories 45
show expb/description
pick expb/categories 50
show expb/description
pick expb/categories 51
show expb/description
pick expb/categories 52
show expb/description
pick expb/categories 53
show expb/description
