# A category the builder's tree does not show cannot be picked: without
# the parameter member there is no row 0, and the session ends with code 3.
expbhost open
pick expb/categories 16
state expb/categories
pick expb/categories 0
