* files of other programs in this format carry another word in their tags;
* any opening and closing tags of the same lowercase word are taken
use ../../fixtures/dtatag/base118
list
use ../../fixtures/dtatag/tag118_same, clear
list
use ../../fixtures/dtatag/tag118_short, clear
list
use ../../fixtures/dtatag/tag118_long, clear
list
use note x using ../../fixtures/dtatag/tag118_long in 2/3, clear
list
use ../../fixtures/dtatag/tag117_same, clear
list
use ../../fixtures/dtatag/tag117_short, clear
list
use ../../fixtures/dtatag/tag117_long, clear
list
describe using ../../fixtures/dtatag/tag118_short
describe using ../../fixtures/dtatag/tag117_long, short
* saved again, the file carries this program's own tags
use ../../fixtures/dtatag/tag118_long, clear
quietly save "`c(tmpdir)'/dta_tags_again", replace
use "`c(tmpdir)'/dta_tags_again", clear
list
* tags of different words, a word not in lowercase, a newer release
use ../../fixtures/dtatag/tag118_unmatched, clear
use ../../fixtures/dtatag/tag117_unmatched, clear
use ../../fixtures/dtatag/tag118_upper, clear
use ../../fixtures/dtatag/tag119_same, clear
describe using ../../fixtures/dtatag/tag119_same
