* What an ado-file's matrix-language block compiles (its functions, a
* structure, a class with its member) goes with the file's programs: after
* discard, after program drop and after a load that fails, the file loads
* again afresh; trelm memory counts them as ado functions.
global S_ADO "../../fixtures/ado/tl_good;BASE"
tltotal 1 2 3
trelm memory
discard
trelm memory
tltotal 4 5
program drop tltotal
trelm memory
tltotal 6
* A load that fails after some functions compiled leaves none of them, and
* fails again the same way; once the file is mended it loads.
discard
global S_ADO "../../fixtures/ado/tl_bad;BASE"
tltotal 1
trelm memory
tltotal 1
global S_ADO "../../fixtures/ado/tl_good;BASE"
tltotal 7 8

* Every ado-file the program ships with a trelm block loads, is discarded
* and loads again (loaded by the properties function, which runs nothing).
global S_ADO "BASE"
local base `c(sysdir_base)'
local found 0
local dirs : dir "`base'" dirs "*"
foreach d of local dirs {
	local files : dir "`base'`d'" files "*.ado"
	foreach f of local files {
		tempname fh
		file open `fh' using "`base'`d'/`f'", read text
		file read `fh' line
		local has 0
		while r(eof) == 0 & !`has' {
			if inlist(trim(`"`macval(line)'"'), "trelm", "trelm:") local has 1
			file read `fh' line
		}
		file close `fh'
		if !`has' continue
		local word = substr("`f'", 1, length("`f'") - 4)
		forvalues pass = 1/2 {
			capture program drop `word'
			local p : properties `word'
			quietly program list `word'
			discard
			capture program list `word'
			assert _rc == 111
		}
		display "`word' loads again"
		local ++found
	}
}
display "`found' shipped ado-files with a trelm block"
assert `found' > 0
