*! recast: changes the storage type of variables; a change that would alter values needs force
program define recast
	version 14
	gettoken type 0 : 0
	syntax varlist [, Force]
	foreach v of local varlist {
		tempvar copy
		capture generate `type' `copy' = `v'
		if _rc {
			* the type, or this variable with it, is refused with its own message
			_recast `type' `v'
			continue
		}
		quietly count if `copy' != `v'
		local changed = r(N)
		drop `copy'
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
end
