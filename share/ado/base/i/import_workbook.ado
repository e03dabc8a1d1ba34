*! import workbook: reads a worksheet of an .xls or .xlsx workbook into memory
*! Each column becomes a variable: text as strings, numbers in the smallest
*! type that holds them exactly, dates and times with their date format. The
*! sheet and the range are checked before anything changes, and the data in
*! memory stay as they were when the import fails.
program define import_workbook
	version 14
	gettoken filename 0 : 0, parse(" ,")
	* import workbook using FILE, as import delimited takes it
	if `"`macval(filename)'"' == "using" gettoken filename 0 : 0, parse(" ,")
	if `"`macval(filename)'"' == "" | `"`macval(filename)'"' == "," {
		display as error "file name required"
		exit 100
	}
	syntax [, SHeet(string asis) ///
		CELLrange(string) FIRSTrow CASE(string) ALLstring CLEAR]
	if !inlist(`"`case'"', "", "preserve", "lower", "upper") {
		display as error `"case(`case') invalid; preserve, lower or upper"'
		exit 198
	}
	if `"`case'"' != "" & "`firstrow'" == "" {
		display as error "case() may be given only with firstrow"
		exit 198
	}
	* without case(), names from the first row take the importcase setting
	if `"`case'"' == "" & inlist("`c(importcase)'", "lower", "upper") local case `c(importcase)'
	* a workbook at a URL is read from a copy, as use reads one; the
	* messages still name the URL
	local imw_read `"`macval(filename)'"'
	if regexm(`"`macval(filename)'"', "^[a-zA-Z][a-zA-Z]+://") {
		tempfile imw_read
		copy `"`macval(filename)'"' `"`imw_read'"'
	}
	else {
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
	local imw_err
	local imw_book -1
	trelm: _imw_open()
	if `"`imw_err'"' != "" {
		display as error `"`imw_err'"'
		exit `imw_rc'
	}
	* the size is checked before anything is read: a sheet of a million
	* rows is refused at once, not after filling memory
	tokenize `imw_area'
	local rows = `2' - `1' + 1 - ("`firstrow'" != "")
	local cols = `4' - `3' + 1
	if `rows' > c(max_N_current) | `cols' > c(maxvar) {
		capture trelm: _imw_release()
		if `rows' > c(max_N_current) {
			local n : display %20.0fc `rows'
			local m : display %20.0fc c(max_N_current)
			display as error `"worksheet `macval(imw_name)' holds `=trim("`n'")' rows of data; no more than `=trim("`m'")' observations are allowed"'
			trelm: _ov_limitnote(901)
			exit 901
		}
		local n : display %20.0fc `cols'
		display as error `"worksheet `macval(imw_name)' holds `=trim("`n'")' columns; no more than `c(maxvar)' variables are allowed"'
		trelm: _ov_limitnote(900)
		exit 900
	}
	preserve
	capture noisily {
		quietly drop _all
		trelm: _imw_fill()
		* compress takes no more names than a command line holds: the
		* columns of a wide sheet are narrowed a part at a time
		local per = max(1, floor((c(cmdlen) - 100) / 129))
		local part
		local k 0
		foreach v of local imw_numeric {
			local part `part' `v'
			local k = `k' + 1
			if `k' == `per' {
				quietly compress `part'
				local part
				local k 0
			}
		}
		if "`part'" != "" quietly compress `part'
	}
	local rc = _rc
	capture trelm: _imw_release()
	if `rc' {
		restore
		exit `rc'
	}
	restore, not
	local n : display %20.0fc c(N)
	local vars = cond(c(k) == 1, "var", "vars")
	display as text "(" c(k) " `vars', " trim("`n'") " obs)"
end

trelm:
// Opens the book and checks the sheet and the range, leaving them in the
// locals imw_book, imw_sheet and imw_area (first row, last row, first
// column, last column, from 0), or imw_err and imw_rc.
void _imw_open()
{
	string scalar path, shown, given, want, range
	string colvector names
	real scalar h, st, s, i, fr, lr, fc, lc, r1, r2, c1, c2, k
	real colvector ul, lr2

	path = ov_local("imw_read")
	shown = ov_local("filename")
	given = strtrim(ov_local("sheet"))
	want = _imw_unquote(given)
	range = strtrim(ov_local("cellrange"))
	st = 0
	// a folder holds no workbook (and reading it fails without a word)
	if (direxists(path)) {
		_imw_error("file " + shown + " is a directory", 603)
		return
	}
	// a binary workbook first, then the XML one
	h = _xlbkloadex(0, path, st)
	if (h < 0) h = _xlbkloadex(1, path, st)
	if (h < 0) {
		// a zip package that does not load is a damaged workbook
		if (_imw_head(path, 4) == "PK" + char(3) + char(4)) _imw_error("file " + shown + " is a damaged workbook", 610)
		else _imw_error("file " + shown + " could not be read as a workbook", 603)
		return
	}
	ov_local("imw_book", strofreal(h))
	names = _xlbksheetlist(h)
	s = -1
	// sheet("") names no sheet; without sheet() the first is read
	if (given == "") {
		if (rows(names)) s = 0
	}
	else {
		for (i = 1; i <= rows(names); i++) {
			if (names[i] == want) {
				s = i - 1
				break
			}
		}
	}
	if (s < 0) {
		_imw_release()
		if (given == "") _imw_error("workbook " + shown + " holds no worksheet", 601)
		else if (want == "") _imw_error("worksheet " + char(34) + char(34) + " not found", 601)
		else _imw_error("worksheet " + want + " not found", 601)
		return
	}
	fr = _xlshfirstrow(h, s)
	lr = _xlshlastrow(h, s) - 1
	fc = _xlshfirstcol(h, s)
	lc = _xlshlastcol(h, s) - 1
	r1 = fr
	r2 = lr
	c1 = fc
	c2 = lc
	if (range != "") {
		k = strpos(range, ":")
		ul = k ? _xlgetcolrowfromlbl(strtrim(substr(range, 1, k - 1))) : (. \ .)
		lr2 = k ? _xlgetcolrowfromlbl(strtrim(substr(range, k + 1, .))) : (. \ .)
		if (ul[1] >= . | ul[2] >= . | lr2[1] >= . | lr2[2] >= . | lr2[1] < ul[1] | lr2[2] < ul[2]) {
			_imw_release()
			_imw_error("cellrange(" + range + ") invalid", 198)
			return
		}
		// the range as far as it lies in the used cells
		r1 = ul[2] - 1 > fr ? ul[2] - 1 : fr
		c1 = ul[1] - 1 > fc ? ul[1] - 1 : fc
		r2 = lr2[2] - 1 < lr ? lr2[2] - 1 : lr
		c2 = lr2[1] - 1 < lc ? lr2[1] - 1 : lc
		if (r2 < r1 | c2 < c1) {
			_imw_release()
			_imw_error("cellrange(" + range + ") holds no used cell of worksheet " + names[s + 1], 198)
			return
		}
	}
	ov_local("imw_sheet", strofreal(s))
	ov_local("imw_name", names[s + 1])
	ov_local("imw_area", strofreal(r1) + " " + strofreal(r2) + " " + strofreal(c1) + " " + strofreal(c2))
}

// A name as the option holds it, its quotes (plain or compound) taken off.
string scalar _imw_unquote(string scalar t)
{
	real scalar n
	n = bstrlen(t)
	if (n >= 4 & bsubstr(t, 1, 2) == char(96) + char(34) & bsubstr(t, n - 1, 2) == char(34) + char(39)) return(bsubstr(t, 3, n - 4))
	if (n >= 2 & bsubstr(t, 1, 1) == char(34) & bsubstr(t, n, 1) == char(34)) return(bsubstr(t, 2, n - 2))
	return(t)
}

// The first n bytes of the file, "" when it cannot be read.
string scalar _imw_head(string scalar path, real scalar n)
{
	real scalar fh
	string scalar t
	fh = _fopen(path, "r")
	if (fh < 0) return("")
	t = fread(fh, n)
	fclose(fh)
	return(t == J(0, 0, "") ? "" : t)
}

void _imw_error(string scalar message, real scalar rc)
{
	ov_local("imw_err", message)
	ov_local("imw_rc", strofreal(rc))
}

void _imw_release()
{
	real scalar h, st
	h = _imw_num(ov_local("imw_book"))
	st = 0
	if (h >= 0) _xlbkreleaseex(h, st)
	ov_local("imw_book", "-1")
}

real scalar _imw_num(string scalar s)
{
	real scalar x
	if (_strtoreal(s, x)) return(-1)
	return(x)
}

// Fills the (empty) dataset from the range: a variable a column, named from
// the range's first row under firstrow, else by the column's letters.
// imw_numeric lists the numeric variables, to be narrowed.
void _imw_fill()
{
	real scalar h, s, r1, r2, c1, c2, d1, n, j, c, w, k, allstr, t
	real rowvector area
	string scalar cs, fmt, numvars, nm
	string colvector names, x
	real colvector v

	h = _imw_num(ov_local("imw_book"))
	s = _imw_num(ov_local("imw_sheet"))
	area = _imw_area(ov_local("imw_area"))
	if (cols(area) != 4) return
	r1 = area[1]
	r2 = area[2]
	c1 = area[3]
	c2 = area[4]
	// a sheet without cells: no variables, with firstrow too
	if (c2 < c1 | r2 < r1) return
	allstr = ov_local("allstring") != ""
	cs = ov_local("case")
	d1 = r1
	names = J(c2 - c1 + 1, 1, "")
	if (ov_local("firstrow") != "") {
		names = _xlshvarnamesforrow(h, s, r1, c1, c2)
		d1 = r1 + 1
	}
	for (j = 1; j <= rows(names); j++) {
		if (names[j] == "") names[j] = numtobase26(c1 + j)
		else if (cs == "lower") names[j] = strlower(names[j])
		else if (cs == "upper") names[j] = strupper(names[j])
	}
	// a name the case made equal to an earlier one takes its column's letters
	for (j = 2; j <= rows(names); j++)
		for (k = 1; k < j; k++)
			if (names[k] == names[j]) names[j] = numtobase26(c1 + j)
	n = r2 - d1 + 1
	if (n < 0) n = 0
	if (n) ov_addobs(n)
	numvars = ""
	for (j = 1; j <= rows(names); j++) {
		c = c1 + j - 1
		nm = names[j]
		if (n == 0) {
			(void) ov_addvar("byte", nm)
			continue
		}
		fmt = ""
		t = _xlshcoltype(h, s, d1, r2, c, 0, allstr, fmt)
		if (t == 1) {
			x = _xlshreadstringcolforce(h, s, d1, c, n, 32766)
			w = 1
			for (k = 1; k <= n; k++) {
				// a text as long as the column reader's width is read
				// again whole: writers other than the workbook programs
				// put longer texts into a cell, and the strL keeps them
				if (bstrlen(x[k]) >= 32766) x[k] = _xlshreadstr(h, s, d1 + k - 1, c)
				if (bstrlen(x[k]) > w) w = bstrlen(x[k])
			}
			(void) ov_addvar(w <= 2045 ? "str" + strofreal(w) : "strL", nm)
			ov_sstore(., ov_nvar(), x)
			ov_varformat(ov_nvar(), "%" + strofreal(w <= 2045 ? w : 9) + "s")
		}
		else {
			// dates and times all in the column's unit, days or milliseconds
			if (bsubstr(fmt, 1, 2) == "%t") v = _xlshreadcolasdate(h, s, d1, c, n)
			else v = _xlshreadnumcolforce(h, s, d1, c, n, 0, 0, 0)
			(void) ov_addvar("double", nm)
			ov_store(., ov_nvar(), v)
			if (fmt != "") ov_varformat(ov_nvar(), fmt)
			numvars = numvars + " " + nm
		}
	}
	ov_local("imw_numeric", numvars)
}

real rowvector _imw_area(string scalar s)
{
	string rowvector t
	real rowvector out
	real scalar i
	t = tokens(s)
	out = J(1, cols(t), .)
	for (i = 1; i <= cols(t); i++) out[i] = _imw_num(t[i])
	return(out)
}
end
