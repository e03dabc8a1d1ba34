# Insert File puts a file's text at the caret, in the middle of a script,
# as one step that Undo takes back, and over a selection in its place; a
# cancelled panel inserts nothing (the panel opens only a file that is
# there). Convert
# to Windows line endings, then Save, writes CR LF after every line;
# Convert to Unix and Save writes LF.
type file open f using part.txt, write
key Return
wait
type file write f "mid1" _n "mid2" _n
key Return
wait
type file close f
key Return
wait
type doedit s
key Return
wait
type first
key Return
type last
select DoEdit/textView 2:0 2:0
panel part.txt
menu menu/dofileEditorMenu/insertDocument
show DoEdit/textView
state DoEdit/textView
menu menu/editMenu/undo
show DoEdit/textView
menu menu/editMenu/redo
panel cancel
menu menu/dofileEditorMenu/insertDocument
show DoEdit/textView
select DoEdit/textView 4:0 4:4
panel part.txt
menu menu/dofileEditorMenu/insertDocument
show DoEdit/textView
menu menu/dofileEditorMenu/convertEOLToWindows
state DoEdit/textView
menu saveDocument
click main/commandView
type hexdump using s.do
key Return
wait
click DoEdit/textView
menu menu/dofileEditorMenu/convertEOLToUnix
menu saveDocument
click main/commandView
type hexdump using s.do
key Return
wait
show main/winInfoView
