* A folder where a dataset is looked for, and a name longer than the
* system takes, are refused for what they are (r(603)), not as a damaged
* file or a full disk; nothing is written.
quietly cd "`c(tmpdir)'"
mkdir box.dta
use box
use box.dta, clear
describe using box
set obs 2
generate x = _n
local long = 300 * "a"
save `long'
capture save `long'
display _rc
local name = 251 * "b"
save `name'
capture save `name', replace
display _rc
capture confirm file `long'.dta
display _rc
* Names that fit (255 bytes with the extension above) are saved as before.
save short
use short, clear
list
