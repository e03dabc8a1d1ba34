*! order: puts the listed variables first, or right after the variable named by after(), in the order listed
program define order
	version 14
	syntax varlist [, AFTer(varname)]
	local moved : list uniq varlist
	if "`after'" == "" {
		_order `moved'
		exit
	}
	local clash : list moved & after
	if "`clash'" != "" {
		display as error "after(): `after' is among the variables to be moved"
		exit 198
	}
	* the others keep their order, and the moved ones follow the anchor
	local 0 _all
	syntax varlist
	local rest : list varlist - moved
	local neworder
	foreach v of local rest {
		local neworder `neworder' `v'
		if "`v'" == "`after'" local neworder `neworder' `moved'
	}
	_order `neworder'
end
