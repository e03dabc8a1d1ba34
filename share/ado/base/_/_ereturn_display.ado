*! _ereturn_display: the coefficient table of the current estimation results
program define _ereturn_display
	version 14
	syntax [, Level(cilevel) EForm(string) First PLus NEQ(integer -1)]
	local opts level(`level')
	if `"`eform'"' != "" {
		local opts `opts' eform(`eform')
	}
	if "`first'" != "" {
		local opts `opts' first
	}
	if "`plus'" != "" {
		local opts `opts' plus
	}
	if `neq' > 0 {
		local opts `opts' neq(`neq')
	}
	matrix mlout, `opts'
end
