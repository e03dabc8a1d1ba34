# The editing commands of a script: Toggle Comment on mixed lines and back,
# a new line indented like the last line with text, Balance and Match
# Brace, a shift left by the tab width.
type doedit t
key Return
wait
type * a
key Return
type x
select DoEdit/textView 1:0 2:1
menu toggleCommentAction
show DoEdit/textView
menu toggleCommentAction
show DoEdit/textView
menu selectLineAction
menu deleteLineAction
show DoEdit/textView
type     f(a, [b, c])
key Return
key Return
type g
show DoEdit/textView
select DoEdit/textView 1:6 1:6
menu balanceAction
state DoEdit/textView
menu balanceAction
state DoEdit/textView
select DoEdit/textView 1:7 1:7
state DoEdit/matchBraceAction
select DoEdit/textView 1:9 1:9
state DoEdit/matchBraceAction
menu matchBraceAction
state DoEdit/textView
select DoEdit/textView 1:16 1:16
menu matchBraceAction
state DoEdit/textView
select DoEdit/textView 3:0 3:0
menu shiftLeftAction
show DoEdit/textView
# Two files dropped between two words: the pop-over under the drop point,
# the relative path off in a script without a file, then both paths one
# blank apart.
click main/commandView
type file open f using crlf.do, write
key Return
wait
type file write f "one" _char(13) _n "two" _char(13) _n
key Return
wait
type file close f
key Return
wait
type file open f using lf.do, write
key Return
wait
type file write f "three" _n
key Return
wait
type file close f
key Return
wait
type file open f using b.dta, write
key Return
wait
type file close f
key Return
wait
click DoEdit/textView
menu newTab
type alpha beta
drop DoEdit/textView 1:6 crlf.do b.dta
state DoEditDrop/insertRelativePathButton
state DoEditDrop/insertContentsButton
state DoEditDrop/openInOrvelButton
grab DoEditDrop doedit-drop-popover
click DoEditDrop/insertPathButton
show DoEdit/textView
show DoEdit/tabBar
answer Ctrl+D
click DoEdit/textView
menu performCloseTab
alerts
# Contents with CR LF among LF: the save asks; Normalize with the second
# item writes CR LF everywhere.
show DoEdit/tabBar
click DoEdit/textView
select DoEdit/textView 1:0 3:1
key Delete
drop DoEdit/textView 1:0 crlf.do
click DoEditDrop/insertContentsButton
click DoEdit/textView
key Return
show DoEdit/textView
state DoEdit/textView
answer 1000 item 1
menu saveDocument
alerts
grab alert doedit-eol-alert
state DoEdit/textView
# Cancel with the box ticked saves them mixed; from then on saves
# normalise to LF without asking.
select DoEdit/textView 1:0 1:0
drop DoEdit/textView 1:0 lf.do
click DoEditDrop/insertContentsButton
click DoEdit/textView
answer 1001 check
menu saveDocument
alerts
prefs doeditNormalizeEOLWarning
state DoEdit/textView
drop DoEdit/textView 1:0 lf.do
click DoEditDrop/insertContentsButton
click DoEdit/textView
menu saveDocument
alerts
state DoEdit/textView
