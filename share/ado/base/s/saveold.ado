*! saveold: saves the data in the file format of an earlier release, 13 (the default) or 12
program define saveold
	version 14
	syntax anything(name=filename) [, Version(integer 13) REPLACE noLabel ALL EMPTYok Orphans]
	if `version' == 13 local format 117
	else if `version' == 12 local format 115
	else {
		display as error "version(`version') not allowed; saveold writes versions 13 and 12"
		exit 198
	}
	save `filename', dtaformat(`format') `replace' `label' `all' `emptyok' `orphans'
end
