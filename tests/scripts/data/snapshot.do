* snapshot save numbers its copies and posts the number in r(snapshot)
use ../../fixtures/dta/r118_lsf
snapshot list
snapshot label 1 x
snapshot restore 1
quietly snapshot save, label("all four")
display r(snapshot)
drop in 1
quietly snapshot save
display r(snapshot) " " c(N)
display "$S_FN"
* restore brings back a copy, use too
drop _all
snapshot restore 1
display c(N) " " c(k) " " make[1]
snapshot use 2
display c(N) " " make[1]
* numbers must be integers of snapshots that exist
snapshot restore one
snapshot restore 1.5
snapshot restore 3
snapshot restore 0
snapshot restore 1 2
snapshot label 5 new
snapshot list 1 3
snapshot list 0
snapshot list _all x
snapshot erase 4
snapshot frobnicate
snapshot
* a label is cut to 320 characters
snapshot label 2 "`=320*"a"'b"
snapshot label 2 `"a "quoted" label"'
snapshot label 2 "x" y
snapshot save, label("`=321*"a"'")
* erasing the last snapshot gives its number out again, erasing another does not
snapshot erase 2
quietly snapshot save
display r(snapshot)
snapshot erase 1
quietly snapshot save
display r(snapshot)
* erasing a list goes from its last number to its first
snapshot erase _all
forvalues i = 1/3 {
  quietly snapshot save
}
snapshot erase 1 2 3
quietly snapshot save
display r(snapshot)
forvalues i = 2/3 {
  quietly snapshot save
}
snapshot erase 3 2 1
quietly snapshot save
display r(snapshot)
* nothing is erased when one listed snapshot is missing
snapshot erase 3 9
capture noisily quietly snapshot list 3
display _rc
* erase _all starts the numbers again
snapshot erase _all
quietly snapshot save
display r(snapshot)
snapshot erase
snapshot erase _all now
