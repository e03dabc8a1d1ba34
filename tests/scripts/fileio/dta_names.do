* a file whose variables or value labels are named or formatted against the
* rules is refused as corrupt, and the data in memory stay as they were
use ../../fixtures/dtaerr/good118
use ../../fixtures/dtaerr/names_twice, clear
use ../../fixtures/dtaerr/name_empty, clear
use ../../fixtures/dtaerr/name_invalid, clear
use ../../fixtures/dtaerr/format_invalid, clear
use ../../fixtures/dtaerr/format_string, clear
use ../../fixtures/dtaerr/vlname_invalid, clear
use ../../fixtures/dtaerr/set_unnamed, clear
use ../../fixtures/dtaerr/set_invalid, clear
* files without a map are looked through to their value labels alike
use ../../fixtures/dtaerr/set_invalid115, clear
use ../../fixtures/dtaerr/set_invalid116, clear
list
display c(N) " " c(k) " $S_FN"
* a subset is refused alike
use x using ../../fixtures/dtaerr/names_twice, clear
use x if x > 0 using ../../fixtures/dtaerr/format_invalid, clear
list
* without value labels their names are not looked at
use ../../fixtures/dtaerr/set_invalid, clear nolabel
list
* describe using reads the same sections and refuses the same files
describe using ../../fixtures/dtaerr/names_twice
describe using ../../fixtures/dtaerr/name_empty, short
describe using ../../fixtures/dtaerr/vlname_invalid
describe using ../../fixtures/dtaerr/set_invalid, short
* a label is looked up only for values that can carry one
use ../../fixtures/dtaerr/huge_labelled, clear
list
