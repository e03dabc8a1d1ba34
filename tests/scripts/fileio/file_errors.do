* the file errors a user meets with use, save, describe using and export
shell rm -rf fileerr_*
set obs 2
generate x = _n
quietly save fileerr_data
* a file that does not exist
use fileerr_nosuch, clear
use x using fileerr_nosuch, clear
describe using fileerr_nosuch
display c(N) " " c(k)
* a file that is not a dataset
shell printf 'not a dataset\n' > fileerr_text.dta
use fileerr_text, clear
display c(N) " " c(k)
use fileerr_data, clear
use x using fileerr_text, clear
display c(N) " " c(k)
describe using fileerr_text
* a damaged header leaves no data when the whole file is read
use ../../fixtures/dtaerr/release_abc, clear
display c(N) " " c(k)
* and keeps the data in memory when some variables were asked for
use fileerr_data, clear
use x using ../../fixtures/dtaerr/release_abc, clear
display c(N) " " c(k)
* damage found later leaves no data in either form
use x using ../../fixtures/dtaerr/truncated, clear
display c(N) " " c(k)
use fileerr_data, clear
use ../../fixtures/dtaerr/truncated in 1, clear
display c(N) " " c(k)
use fileerr_data, clear
use x if x > 0 using ../../fixtures/dtaerr/vl_offset, clear
display c(N) " " c(k)
use fileerr_data, clear
use x using ../../fixtures/dtaerr/modern120, clear
display c(N) " " c(k)
* an existing file is not replaced without replace
capture save fileerr_data
display _rc
_export_delimited using fileerr_out.csv
_export_delimited using fileerr_out.csv
save /.
* a directory where a file is named
shell mkdir fileerr_dir.dta fileerr_dir.csv
use fileerr_dir, clear
display c(N) " " c(k)
describe using fileerr_dir
use fileerr_data, clear
_export_delimited using fileerr_dir.csv
_export_delimited using fileerr_dir.csv, replace
save /., replace
* a place where no file can be made
save /proc/file_errors, replace
_export_delimited using /proc/file_errors.csv
drop _all
save /proc/file_errors, emptyok
* a good dataset through a pipe, which cannot be read out of order: each
* reader says so at once, with the data in memory as they were (a writer
* fed each try, gone once read or after a few seconds)
use ../../fixtures/dtaerr/good118, clear
quietly save fileerr_src
shell mkfifo fileerr_pipe.dta
local feed (timeout 5 sh -c 'cat fileerr_src.dta > fileerr_pipe.dta' > /dev/null 2>&1 &) > /dev/null 2>&1
shell `feed'
use fileerr_pipe, clear
shell `feed'
use x using fileerr_pipe, clear
display c(N) " " c(k) " " x[1]
shell `feed'
describe using fileerr_pipe
shell `feed'
_append using fileerr_pipe
shell `feed'
_merge using fileerr_pipe
display c(N) " " c(k) " " x[1]
shell rm -rf fileerr_*
