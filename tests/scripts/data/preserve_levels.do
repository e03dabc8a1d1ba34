* a program that preserves, drops and fails leaves the data as they were
use ../../fixtures/dta/r118_lsf
program define failing
  preserve
  drop _all
  generate y = 1
  error 459
end
failing
display c(N) " " c(k) " " make[1]
* a program that ends without restore gets its data put back
program define changes
  preserve
  drop in 1/2
  display "inside: " c(N)
end
changes
display c(N)
* each level has its own copy: the caller preserved, the program may too
preserve
drop in 1
changes
display c(N)
restore
display c(N)
* a copy that cannot be read back when the program ends fails the program
* with the loader's code; the caller takes the copy over and may restore
* it once it is sound again
program define damages
  preserve
  drop in 1/2
  shell for f in "`c(tmpdir)'"/S_*; do cp "\$f" "\$f.good"; printf 'not a dataset' > "\$f"; done
end
display c(N)
capture noisily damages
display _rc " " c(N)
restore
display _rc " " c(N)
shell for f in "`c(tmpdir)'"/S_*.good; do mv "\$f" "\${f%.good}"; done
restore
display c(N) " " make[1]
restore
* a program cannot restore what its caller preserved
preserve
program define restores
  restore
end
restores
restore
* an included file preserves for the file that includes it
shell printf 'preserve\ndrop in 1\n' > preserve_levels_inc.do
include preserve_levels_inc.do
display c(N)
restore
display c(N)
erase preserve_levels_inc.do
