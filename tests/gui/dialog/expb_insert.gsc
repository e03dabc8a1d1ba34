# The expression builder over a plain dialog's field: what a double click
# on an item inserts and selects, the keypad, OK and Cancel, and a builder
# whose dialog closes.
type display "start"
key Return
wait
expbhost open parameter
# With the parameter member the tree starts at Parameters (row 0).
state expb/categories
show expb/items
show expb/description
dclick expb/items 1
state expb/expression
show expb/description
# A function selects its first argument: up to the comma, else the ")".
key Ctrl+A
key Backspace
pick expb/categories 9
dclick expb/items 0
state expb/expression
grab expb expb_builder
key End
dclick expb/items 8
state expb/expression
pick expb/categories 7
dclick expb/items 3
state expb/expression
key Ctrl+A
key Backspace
# byteorder() has no argument to select.
pick expb/categories 10
dclick expb/items 1
state expb/expression
key Ctrl+A
key Backspace
# An operator goes between blanks, a setting inside macro quotes; neither
# selects anything.
pick expb/categories 2
dclick expb/items 0
state expb/expression
pick expb/categories 29
dclick expb/items 0
state expb/expression
# The keypad's "( )" leaves its blank selected, other keys the caret after them.
key Ctrl+A
key Backspace
type x
click expb/keypad/+
state expb/expression
click expb/keypad/()
state expb/expression
type y
state expb/expression
click expb/keypad/&
state expb/expression
# OK fills the field and reports one change; the builder closes.
click expb/ok
show expbhost/field
expbhost changes
state expb/ok
# Reopened, the builder starts from the field; Cancel leaves the field.
expbhost open
show expb/expression
click expb/keypad/-
click expb/cancel
show expbhost/field
expbhost changes
# The builder closes with its dialog, and its OK then writes nothing.
expbhost open
type + 1
expbhost close
state expb/ok
click expb/ok
show expbhost/field
expbhost changes
