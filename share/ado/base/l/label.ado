*! label: labels the dataset and its variables, and defines and attaches value labels
*! label values attaches one set to every variable of a varlist; "." or no name detaches
program define label
	version 14
	gettoken sub rest : 0
	if inlist(`"`sub'"', "val", "valu", "value", "values") {
		_label_values `macval(rest)'
		exit
	}
	_label `macval(0)'
end

* One variable (or a line _label refuses) goes to _label as it stands, so
* that its messages stay; a varlist gets the set one variable at a time.
program define _label_values
	gettoken lhs opts : 0, parse(",")
	local n : word count `lhs'
	local last
	if `n' > 0 local last : word `n' of `lhs'
	local name `last'
	if "`name'" == "." local name
	local vars
	local each = `n' > 2
	forvalues i = 1/`=`n' - 1' {
		local w : word `i' of `lhs'
		capture confirm variable `w'
		if _rc local each 0
		local vars `vars' `w'
	}
	if `each' {
		capture confirm variable `last'
		if !_rc & "`last'" != "." {
			local vars `vars' `last'
			local name
		}
		foreach v of varlist `vars' {
			_label values `v' `name' `opts'
		}
		exit
	}
	if "`last'" == "." & `n' == 2 {
		_label values `vars' `opts'
		exit
	}
	_label values `0'
end
