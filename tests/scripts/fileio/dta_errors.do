* a dataset file read whole: label, value labels with .a keys, notes
use ../../fixtures/dtaerr/good118
set obs 2
replace x = .a in 2
list
char list
* written and read back in the oldest and the newest writable release
quietly save "`c(tmpdir)'/rt115", dtaformat(115)
quietly save "`c(tmpdir)'/rt118"
use "`c(tmpdir)'/rt115", clear
list
char list
use "`c(tmpdir)'/rt118", clear
list
* files that are no datasets of this program
use ../../fixtures/dtaerr/notdta.dta, clear
use ../../fixtures/dtaerr/old109, clear
use ../../fixtures/dtaerr/filetype2, clear
* files of later releases
use ../../fixtures/dtaerr/modern120, clear
use ../../fixtures/dtaerr/byte120, clear
* damaged headers
use ../../fixtures/dtaerr/release_abc, clear
use ../../fixtures/dtaerr/release_115, clear
use ../../fixtures/dtaerr/byteorder, clear
use ../../fixtures/dtaerr/label321, clear
use ../../fixtures/dtaerr/nhigh, clear
* a file cut short, a characteristic record too short
use ../../fixtures/dtaerr/truncated, clear
use ../../fixtures/dtaerr/chars_short, clear
* value-label tables whose counts, offsets or texts do not fit
use ../../fixtures/dtaerr/vl_offset, clear
use ../../fixtures/dtaerr/vl_unterminated, clear
use ../../fixtures/dtaerr/vl_unsorted, clear
use ../../fixtures/dtaerr/vl_count, clear
use ../../fixtures/dtaerr/vl_length_huge, clear
use ../../fixtures/dtaerr/vl_length_zero, clear
* releases this program cannot write
use ../../fixtures/dtaerr/good118, clear
save never, dtaformat(114)
save never, dtaformat(119)
