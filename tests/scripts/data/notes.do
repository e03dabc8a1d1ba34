* Notes are the characteristics note1, note2 ... with their count in note0.
set obs 1
generate price = 10
generate qty = 2
char _dta[note1] collected in March
char _dta[note2] prices in euros
char _dta[note0] 2
char price[note1] rounded to whole euros
char price[note0] 1
char list
* The count reads back by macro expansion.
local n `_dta[note0]'
macro list _n
* Notes travel with their variable and go when it goes.
_rename price cost
char list cost[]
drop cost
char list
* Dropping a note is setting it to nothing.
char _dta[note2]
char _dta[note0] 1
char list
* Dropping every variable clears the dataset, its own notes included.
drop qty
char list
* The notes command keeps the same characteristics.
* Without an interface the notes dialog only checks that there are
* variables, and the Variables Manager only checks its line.
notes_dlg
varmanage
set obs 1
generate price = 1
generate rpm = 2
notes_dlg
varmanage
varm, anything
varmanage price
varmanage if 1
* notes OWNER: text adds a note, with or without a blank before the colon;
* leading blanks go, and an empty text adds nothing; an owner may be an
* abbreviated variable name
notes _dta: first
notes _dta : second
notes pr:   its own $S_FN \$1 `"quoted"'
notes rpm:
notes
notes list _dta
* replace and drop name a note by its number; a dropped note leaves a gap
* that renumber closes
notes replace _dta in 2: the second, again
notes _dta: third
notes drop _dta in 2
char list _dta[]
notes renumber _dta
notes list _dta
char list _dta[]
* dropping without a number drops every note of the owner
notes drop price
notes
* what notes refuses
notes nosuch: x
notes price
notes price text
notes replace
notes replace price in 1: x
notes replace _dta on 1: x
notes replace _dta in 0: x
notes replace _dta in 1:
notes drop _dta in x
notes renumber nosuch
