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
