* A do-file line longer than the reader takes ends the do-file with
* r(1004), which the caller and capture see; the lines after it never run.
tempfile long inner
tempname f
file open `f' using `"`long'"', write
file write `f' `"di "first""' _n `"local a ""'
forvalues i = 1/1100 {
    file write `f' "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
}
file write `f' `"""' _n `"global after_line "ran""' _n
file close `f'
global after_line
capture do `"`long'"'
di _rc
di `"[$after_line]"'
run `"`long'"'
capture noisily run `"`long'"'
di _rc
* A do-file that runs it stops there too.
file open `f' using `"`inner'"', write
file write `f' `"run "`long'""' _n `"global after_line "outer ran""' _n
file close `f'
capture run `"`inner'"'
di _rc
di `"[$after_line]"'
