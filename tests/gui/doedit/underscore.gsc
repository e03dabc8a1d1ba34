# The underscore of _regress stays whole above a highlighted next line:
# the current line (the caret on line 2), then a find's match there (the
# shots doedit-underscore-current-line and doedit-underscore-match show
# the row of line 1's own background between them).
type doedit
key Return
wait
click DoEdit/textView
type _regress y x
key Return
type summarize _all
state DoEdit/textView
grab DoEdit/textView doedit-underscore-current-line
select DoEdit/textView 1:0 1:0
menu findAction:1
click DoEdit/find/searchField
type summarize
state DoEdit/find
grab DoEdit/textView doedit-underscore-match
