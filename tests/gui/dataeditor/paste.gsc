# Clipboard text pasted into an empty dataset: the first row becomes the
# names when asked, and the paste notes itself in the Results.
type edit
key Return
wait
clip set name\tage\nann\t31\nbob\t42\n
answer "Variable Names"
menu paste
wait
alerts
grab alert de-paste-question
show main/winInfoView
click main/commandView
type describe
key Return
wait
show main/winInfoView
menu dataEditorWindowAction
show DataEditor/gridView
show DataEditor/location
# Rows 1 and 2, copied: the text with its names line, and the block.
desel DataEditor/gridView 0 1 0 2
show DataEditor/location
menu copy
clip show
# The block pasted onto empty columns while its variable exists: a new
# name each time, read back from the block with the type it had.
desel DataEditor/gridView 1 0 1 0
menu copy
desel DataEditor/gridView 3 1 3 1
menu paste
desel DataEditor/gridView 4 1 4 1
menu paste
wait
show DataEditor/gridView
# A paste into a block of cells is refused, and nothing changes.
desel DataEditor/gridView 1 1 2 2
answer 1000
menu paste
alerts
show DataEditor/gridView
# A name whose count would pass 99 falls back to the column's own name.
click main/commandView
type drop _all
key Return
type set obs 2
key Return
type generate price = _n
key Return
type generate x_99 = 2*_n
key Return
wait
menu dataEditorWindowAction
desel DataEditor/gridView 2 0 2 0
menu copy
desel DataEditor/gridView 3 1 3 1
answer 1000
menu paste
wait
alerts
show main/winInfoView
show DataEditor/gridView
# Text into a numeric variable: asked first, then each text cell is noted
# and left as it was.
desel DataEditor/gridView 1 1 1 1
clip set 5\nabc
answer Yes
answer 1000
menu paste
wait
alerts
show main/winInfoView
show DataEditor/gridView
# Numbers that do not fit a byte variable widen it to int, a fraction to
# float, or to double under set type double.
click main/commandView
type generate byte b = 1
key Return
type generate byte c = 1
key Return
type generate byte d = 1
key Return
wait
menu dataEditorWindowAction
desel DataEditor/gridView 4 1 4 1
clip set 300\n400
menu paste
desel DataEditor/gridView 5 1 5 1
clip set 1.5\n2
menu paste
wait
click main/commandView
type set type double
key Return
wait
menu dataEditorWindowAction
desel DataEditor/gridView 6 1 6 1
clip set 1.5\n2
menu paste
wait
click main/commandView
type describe b c d
key Return
type set type float
key Return
wait
show main/winInfoView
# Text that has no exact UTF-8 form is pasted only when the lossy
# conversion is allowed.
click main/commandView
type drop _all
key Return
wait
menu dataEditorWindowAction
clip set ab\uD800\n
answer Cancel
menu paste
alerts
state DataEditor/gridView
clip set ab\uD800\ncd\n
answer "Paste Anyway"
answer Data
menu paste
wait
alerts
show DataEditor/gridView
# A block keeps its value-label names within this process; one from
# another process drops them.
click main/commandView
type drop _all
key Return
type set obs 2
key Return
type generate byte b = _n - 1
key Return
type label define yn 0 no 1 yes
key Return
type label values b yn
key Return
wait
menu dataEditorWindowAction
desel DataEditor/gridView 1 0 1 0
menu copy
desel DataEditor/gridView 2 1 2 1
menu paste
clip foreign
desel DataEditor/gridView 3 1 3 1
menu paste
wait
alerts
click main/commandView
type describe
key Return
wait
show main/winInfoView
# The keys copy and paste as the menu items do; labelled values copy as
# their labels.
menu dataEditorWindowAction
desel DataEditor/gridView 1 1 1 2
key Ctrl+C
clip show
desel DataEditor/gridView 4 1 4 1
key Ctrl+V
wait
show DataEditor/gridView
# A single cell is committed as a typed edit, quoted as one: a dollar and
# a macro quote stay as they are. Onto a string variable it asks nothing.
click main/commandView
type generate str8 t = "x"
key Return
wait
menu dataEditorWindowAction
desel DataEditor/gridView 5 1 5 1
clip set a$b`c'
menu paste
wait
typed
show DataEditor/gridView
# More columns than a dataset may hold: refused whole, nothing changes.
desel DataEditor/gridView 1 1 1 1
clip set 1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\n1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\n
answer 1000
menu paste
wait
alerts
show DataEditor/gridView
# A block shorter than its own size field says is refused whole.
desel DataEditor/gridView 1 0 1 0
menu copy
clip cut 1
desel DataEditor/gridView 7 1 7 1
answer 1000
menu paste
wait
alerts
show DataEditor/gridView
# Rows past the dataset's limit on observations: refused whole before
# anything changes, saying so and how the limit is raised; the next
# command is echoed after its prompt.
click main/commandView
type drop _all
key Return
type _dsasys Nmax 3
key Return
wait
menu dataEditorWindowAction
clip set 1\t2\n3\t4\n5\t6\n
answer 1000
menu paste
wait
alerts
click main/commandView
type describe, short
key Return
wait
show main/winInfoView
