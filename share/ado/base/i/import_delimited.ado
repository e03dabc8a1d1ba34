*! import delimited: reads a delimited text file into memory
*! The options are checked here and handed to _import_delimited, which
*! splits the file as they say (the import dialog's preview splits it the
*! same way) and stores it as insheet stores its fields. The data in memory
*! stay as they were when the import fails.
program define import_delimited
	version 14
	gettoken filename 0 : 0, parse(" ,")
	* import delimited using FILE, as insheet is typed
	if `"`macval(filename)'"' == "using" gettoken filename 0 : 0, parse(" ,")
	if `"`macval(filename)'"' == "" | `"`macval(filename)'"' == "," {
		display as error "file name required"
		exit 100
	}
	syntax [, DELIMiter(string asis) ///
		BINDquote(string) VARNames(string) STRIPquote(string) CASE(string) ///
		ASFloat ASDouble ROWRange(string) COLRange(string) ///
		STRINGcols(numlist integer >0) NUMericcols(numlist integer >0) ///
		ENCoding(string) CLEAR]
	if !inlist(`"`bindquote'"', "", "strict", "nobind") {
		display as error `"bindquote(`bindquote') invalid; strict or nobind"'
		exit 198
	}
	if !inlist(`"`stripquote'"', "", "yes", "no") {
		display as error `"stripquote(`stripquote') invalid; yes or no"'
		exit 198
	}
	if !inlist(`"`case'"', "", "upper", "preserve") {
		display as error `"case(`case') invalid; upper or preserve"'
		exit 198
	}
	if "`asfloat'" != "" & "`asdouble'" != "" {
		display as error "asfloat and asdouble may not be combined"
		exit 198
	}
	* without an encoding, a file whose byte-order mark or first line shows
	* UTF-16 is read as UTF-16; _import_delimited checks the name given
	local encgiven = `"`encoding'"' != ""
	if `"`encoding'"' == "" local encoding UTF-8
	* the row holding the names: -1 decided from the data, 0 none
	local namesrow -1
	if `"`varnames'"' == "nonames" local namesrow 0
	else if `"`varnames'"' != "" {
		capture confirm integer number `varnames'
		if _rc | real(`"`varnames'"') < 1 {
			display as error `"varnames(`varnames') invalid; nonames or a row number"'
			exit 198
		}
		local namesrow = `varnames'
	}
	_imd_range rowrange `"`rowrange'"'
	local row0 `r(first)'
	local row1 `r(last)'
	_imd_range colrange `"`colrange'"'
	local col0 `r(first)'
	local col1 `r(last)'
	* a URL is fetched by the reader, as insheet and use fetch one
	if !regexm(`"`macval(filename)'"', "^[a-zA-Z][a-zA-Z]+://") {
		capture confirm file `"`macval(filename)'"'
		if _rc {
			display as error `"file `macval(filename)' not found"'
			exit 601
		}
	}
	if "`clear'" == "" & c(changed) {
		display as error "no; data in memory would be lost"
		exit 4
	}

	local opts bindquote(`bindquote') stripquote(`stripquote') case(`case') `asfloat' `asdouble'
	local opts `opts' namesrow(`namesrow') rows(`row0' `row1') cols(`col0' `col1')
	local opts `opts' stringcols(`stringcols') numericcols(`numericcols') encoding(`encoding')
	if `encgiven' local opts `opts' encgiven
	if `"`macval(delimiter)'"' != "" local opts `opts' delimiter(`macval(delimiter)')
	preserve
	capture noisily _import_delimited using `"`macval(filename)'"', `macval(opts)'
	local rc = _rc
	if `rc' {
		restore
		exit `rc'
	}
	restore, not
	local n : display %20.0fc c(N)
	local vars = cond(c(k) == 1, "var", "vars")
	display as text "(" c(k) " `vars', " trim("`n'") " obs)"
end

* first and last of a range [#][:#] in r(first) and r(last), -1 when not given
program define _imd_range, rclass
	args name text
	local first -1
	local last -1
	if `"`text'"' != "" {
		if !regexm(`"`text'"', "^ *([0-9]*) *(:? *([0-9]*)) *$") {
			display as error `"`name'(`text') invalid"'
			exit 198
		}
		if regexs(1) != "" local first = regexs(1)
		if regexs(3) != "" local last = regexs(3)
		if `first' == 0 | `last' == 0 | (`last' > 0 & `last' < `first') {
			display as error `"`name'(`text') invalid"'
			exit 198
		}
	}
	return local first `first'
	return local last `last'
end
