#! screen 1024 768
# On a first start with a 1024 x 768 screen the default frame shrinks to
# the room the screen leaves.
frame main
state main/toolbar/searchField
