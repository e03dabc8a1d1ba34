*! recast: changes the storage type of variables; a change that would alter values needs force
*! with dryrun nothing changes: the answer is 4 when some value would change, else 0
program define recast
	version 14
	gettoken type 0 : 0
	syntax varlist [, Force DRYrun]
	local lossy 0
	foreach v of local varlist {
		tempvar copy
		capture generate `type' `copy' = `v'
		if _rc {
			local rc = _rc
			* the type, or this variable with it, is refused with its own message
			if "`dryrun'" != "" {
				* _recast refuses a type it does not know before it changes anything
				if !inlist("`type'", "byte", "int", "long", "float", "double", "strL") & !regexm("`type'", "^str[0-9]+$") {
					_recast `type' `v'
				}
				error `rc'
			}
			_recast `type' `v'
			continue
		}
		quietly count if `copy' != `v'
		local changed = r(N)
		drop `copy'
		if "`dryrun'" != "" {
			if `changed' > 0 local lossy 1
			continue
		}
		local values values
		if `changed' == 1 local values value
		if `changed' > 0 & "`force'" == "" {
			display as text "  `v':  `changed' `values' would be changed; not changed"
			continue
		}
		_recast `type' `v'
		if `changed' > 0 {
			display as text "  `v':  `changed' `values' changed"
		}
	}
	if `lossy' exit 4
end
