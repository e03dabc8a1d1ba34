* Fisher's exact test of larger tables by the network over the columns:
* paths whose every completion is less probable than the observed table
* are counted at once, paths none of whose completions can be are dropped,
* and the stage lines count the distinct partial paths kept.
set seed 2
set obs 300
generate a = runiformint(1,2)
generate b = runiformint(1,15)
tabulate a b, exact nofreq
display r(p_exact) " " _result(8)
* Four rows and six columns.
drop _all
set seed 1
set obs 120
generate a = runiformint(1,4)
generate b = runiformint(1,6)
tabulate a b, exact nolog nofreq
display r(p_exact)
* The memory exact(#) allows: the default is too little for this table,
* twice as much is enough.
drop _all
set seed 1
set obs 300
generate a = runiformint(1,2)
generate b = runiformint(1,15)
tabulate a b, exact nolog nofreq
display r(p_exact)
tabulate a b, exact(2) nolog nofreq
display r(p_exact)
* A test that cannot be made ends the command before the table, its
* message just above its return code, and posts no results
tabulate a
tabulate a b, exact nolog chi2
display r(N) " " r(r)
* too large for the exact test, a 2 x 2 table as a larger one
drop _all
input r c n
1 1 2000000000
1 2 200000000
2 1 1
2 2 1
end
tabulate r c [fw=n], exact
replace c = 3 in 2
tabulate r c [fw=n], exact
* Past a million distinct paths in a stage the log says so as it goes.
drop _all
set seed 1
set obs 250
generate a = runiformint(1,2)
generate b = runiformint(1,20)
tabulate a b, exact(2) nofreq
* Row totals too large for the keys of a four-row network.
drop _all
input r c n
1 1 3000000
1 2 1
1 3 1
1 4 1
2 1 1
2 2 5
2 3 1
2 4 2
3 1 2
3 2 1
3 3 4
3 4 1
4 1 1
4 2 1
4 3 2
4 4 6
end
tabulate r c [fw=n], exact nofreq
