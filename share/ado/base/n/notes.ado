*! notes: numbered notes kept with the dataset (_dta) or a variable
*!   notes                          lists every note
*!   notes list [owner]             lists the notes of the dataset and the variables, or of one owner
*!   notes owner: text              adds a note
*!   notes replace owner in #: text replaces note #
*!   notes drop owner [in #]        drops note # or every note of the owner
*!   notes renumber owner           numbers the notes 1, 2, ... again
*! A note is the characteristic owner[note#]; owner[note0] holds the highest number.
program define notes
	version 14
	gettoken word rest : 0, parse(" :")
	if `"`macval(word)'"' == "" | `"`macval(word)'"' == "list" {
		_notes_list `macval(rest)'
		exit
	}
	if `"`macval(word)'"' == "replace" {
		_notes_replace `macval(rest)'
		exit
	}
	if `"`macval(word)'"' == "drop" {
		_notes_drop `macval(rest)'
		exit
	}
	if `"`macval(word)'"' == "renumber" {
		_notes_renumber `macval(rest)'
		exit
	}
	_notes_owner owner : `"`macval(word)'"'
	gettoken colon text : rest, parse(":")
	if `"`colon'"' != ":" {
		display as error "colon expected after `owner'"
		exit 198
	}
	_notes_trim text : `"`macval(text)'"'
	if `"`macval(text)'"' == "" exit
	local n : char `owner'[note0]
	if "`n'" == "" local n 0
	local n = `n' + 1
	char `owner'[note`n'] `"`macval(text)'"'
	char `owner'[note0] `n'
end

* The owner as the notes keep it: _dta or a variable's full name.
program define _notes_owner
	args result colon name
	if `"`name'"' == "" {
		display as error "_dta or a variable name expected"
		exit 198
	}
	if `"`name'"' == "_dta" {
		c_local `result' _dta
		exit
	}
	local 0 `"`name'"'
	capture syntax varname
	if _rc {
		display as error `"`name' is not _dta or a variable"'
		exit 111
	}
	c_local `result' `varlist'
end

* The text without the blanks that begin it.
program define _notes_trim
	args result colon text
	local text = strltrim(`"`macval(text)'"')
	c_local `result' `"`macval(text)'"'
end

* "owner in #" at the start of the text: the owner and the note number.
program define _notes_at
	args owner number colon line
	gettoken name line : line, parse(" :")
	_notes_owner name : `"`name'"'
	gettoken in line : line, parse(" :")
	if "`in'" != "in" {
		display as error "in # expected after `name'"
		exit 198
	}
	gettoken n line : line, parse(" :")
	capture confirm integer number `n'
	if _rc | "`n'" == "" {
		display as error "note number expected after in"
		exit 198
	}
	if `n' < 1 {
		display as error "note number expected after in"
		exit 198
	}
	c_local `owner' `name'
	c_local `number' `n'
end

program define _notes_replace
	_notes_at owner n : `"`macval(0)'"'
	gettoken ignore rest : 0, parse(":")
	while `"`ignore'"' != ":" & `"`macval(rest)'"' != "" {
		gettoken ignore rest : rest, parse(":")
	}
	if `"`ignore'"' != ":" {
		display as error "colon expected after in `n'"
		exit 198
	}
	local old : char `owner'[note`n']
	if `"`macval(old)'"' == "" {
		display as error "note `n' of `owner' does not exist"
		exit 111
	}
	_notes_trim rest : `"`macval(rest)'"'
	if `"`macval(rest)'"' == "" {
		display as error "note text expected after the colon"
		exit 198
	}
	char `owner'[note`n'] `"`macval(rest)'"'
end

program define _notes_drop
	gettoken name rest : 0, parse(" ")
	if `"`macval(rest)'"' == "" {
		_notes_owner owner : `"`name'"'
		local max : char `owner'[note0]
		if "`max'" == "" local max 0
		forvalues i = 1/`max' {
			char `owner'[note`i']
		}
		char `owner'[note0]
		exit
	}
	_notes_at owner n : `"`macval(0)'"'
	char `owner'[note`n']
	local max : char `owner'[note0]
	if "`max'" == "" local max 0
	local left 0
	forvalues i = 1/`max' {
		local t : char `owner'[note`i']
		if `"`macval(t)'"' != "" local left 1
	}
	if !`left' char `owner'[note0]
end

program define _notes_renumber
	gettoken name rest : 0
	_notes_owner owner : `"`name'"'
	local max : char `owner'[note0]
	if "`max'" == "" local max 0
	local j 0
	forvalues i = 1/`max' {
		local t : char `owner'[note`i']
		if `"`macval(t)'"' != "" {
			local ++j
			if `j' != `i' {
				char `owner'[note`j'] `"`macval(t)'"'
				char `owner'[note`i']
			}
		}
	}
	if `j' == 0 char `owner'[note0]
	else char `owner'[note0] `j'
end

program define _notes_list
	gettoken name : 0
	if `"`name'"' != "" {
		_notes_owner owner : `"`name'"'
		_notes_list_one `owner'
		exit
	}
	_notes_list_one _dta
	foreach v of varlist _all {
		_notes_list_one `v'
	}
end

program define _notes_list_one
	args owner
	local max : char `owner'[note0]
	if "`max'" == "" exit
	capture confirm integer number `max'
	if _rc exit
	local shown 0
	forvalues i = 1/`max' {
		local t : char `owner'[note`i']
		if `"`macval(t)'"' != "" {
			if !`shown' display as text _n "`owner':"
			local shown 1
			display as text %4.0f `i' ".  " as result `"`macval(t)'"'
		}
	}
end
