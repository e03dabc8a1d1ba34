*! import delimited: reads a delimited text file into memory through insheet
*! The file is split as the options say (the import dialog's preview splits
*! it the same way); when insheet would read it as it stands it reads the file
*! itself, else it reads a copy in UTF-8, one tab between quoted fields. The
*! data in memory stay as they were when the import fails.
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
	* a file with a UTF-16 byte-order mark is UTF-16 when no encoding is given
	local encgiven = `"`encoding'"' != ""
	if `"`encoding'"' == "" local encoding UTF-8
	if !inlist(`"`encoding'"', "ISO-8859-1", "MacRoman", "UTF-8", "UTF-16") {
		display as error `"encoding(`encoding') invalid; ISO-8859-1, MacRoman, UTF-8 or UTF-16"'
		exit 198
	}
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
	capture confirm file `"`macval(filename)'"'
	if _rc {
		display as error `"file `macval(filename)' not found"'
		exit 601
	}
	if "`clear'" == "" & c(changed) {
		display as error "no; data in memory would be lost"
		exit 4
	}

	tempfile copy
	local maxvar = c(maxvar)
	local imd_err
	local imd_note
	capture trelm: _imd_plan()
	if _rc & `"`imd_err'"' == "" {
		local imd_err "file `macval(filename)' could not be read"
		local imd_rc = cond(_rc == 1, 1, 691)
	}
	if `"`imd_err'"' != "" {
		if `imd_rc' != 1 display as error `"`imd_err'"'
		exit `imd_rc'
	}
	if `"`imd_note'"' != "" display as text `"`imd_note'"'
	local type `c(type)'
	preserve
	if "`asfloat'" != "" quietly set type float
	capture noisily {
		_imd_insheet `"`macval(imd_src)'"' `"`imd_opts' `case' `asdouble'"'
		capture trelm: _imd_post()
		if _rc {
			display as error "the data read could not be finished"
			exit _rc
		}
		if "`imd_compress'" != "" quietly compress `imd_compress'
	}
	local rc = _rc
	quietly set type `type'
	if `rc' {
		restore
		exit `rc'
	}
	restore, not
	local n : display %20.0fc c(N)
	local vars = cond(c(k) == 1, "var", "vars")
	display as text "(" c(k) " `vars', " trim("`n'") " obs)"
end

* insheet read as import delimited reads: headings that make no name a
* variable may have give v# as others do, a quote never closed is refused,
* and the count of what was read is left to the caller; its notes and its
* message when it fails are shown
program define _imd_insheet
	args src opts
	local opts : subinstr local opts "preserve" "case"
	local opts : subinstr local opts "upper" "case"
	local opts : subinstr local opts "asdouble" "double"
	insheet using `"`macval(src)'"', `opts' _imd clear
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

trelm:
// The plan of an import: the delimiter chosen, the text of the file in UTF-8
// and split, the locals the ado reads back: imd_src (the file insheet reads),
// imd_opts (its options), imd_fstr (forced-string variables carrying a
// leading "s"), imd_nl (line ends kept as bytes 1 and 2), imd_note (a note
// on the text), or imd_err and imd_rc.
void _imd_plan()
{
	string scalar path, text, delim, bind, strip, enc, names, head
	string colvector D
	real scalar multi, collapse, namesrow, fast, rc

	path = ov_local("filename")
	enc = ov_local("encoding")
	bind = ov_local("bindquote")
	strip = ov_local("stripquote")
	if (bind == "") bind = "loose"
	if (strip == "") strip = "auto"
	namesrow = _imd_real(ov_local("namesrow"), -1)
	rc = _imd_delim_option(ov_local("delimiter"), delim, multi, collapse)
	if (rc) return
	// multi-character only when the string is longer than one character
	if (multi & ustrlen(delim) < 2) multi = 0
	head = _imd_head(path, rc)
	if (rc) return
	// a UTF-16 byte-order mark (either order) says what the file is
	if (ov_local("encgiven") == "0") {
		if (bsubstr(head, 1, 2) == char(255) + char(254) | bsubstr(head, 1, 2) == char(254) + char(255)) {
			enc = "UTF-16"
			ov_local("encoding", enc)
		}
	}

	fast = !collapse & !multi & bind == "loose" & strip == "auto" & bstrlen(delim) < 2
	fast = fast & namesrow <= 1
	fast = fast & ov_local("row0") == "-1" & ov_local("row1") == "-1"
	fast = fast & ov_local("col0") == "-1" & ov_local("col1") == "-1"
	fast = fast & ov_local("stringcols") == "" & ov_local("numericcols") == ""
	if (fast & enc != "UTF-16") {
		// insheet reads the file itself (a UTF-8 byte-order mark it drops):
		// its head gives the delimiter, and more than ASCII in an 8-bit
		// file needs a copy
		if (delim == "") delim = _imd_detect(head)
		if (delim != " " & delim != char(34) & bstrlen(delim) == 1) {
			names = namesrow == 1 ? " names" : (namesrow == 0 ? " nonames" : "")
			// (insheet notes bytes that are no UTF-8 in a file read as UTF-8)
			ov_local("imd_opts", (delim == char(9) ? "tab" : "delimiter(" + char(34) + delim + char(34) + ")") + names + (enc == "UTF-8" ? " _utf8" : ""))
			ov_local("imd_src", path)
			if (enc != "UTF-8") {
				// (both sides of & are evaluated: the scan only for 8-bit files)
				if (!_imd_all_ascii(path)) _imd_plan_copy()
			}
			return
		}
	}
	if (fsize(path) >= 2147483647) {
		(void) _imd_error("file " + path + " too large: with these options a file below 2 GiB is read", 909)
		return
	}
	text = _imd_read(path, enc, rc)
	if (rc) return
	if (enc == "UTF-8") _imd_note_bad(ustrinvalidcnt(text))
	if (delim == "") delim = _imd_detect(text)
	if (multi) D = delim
	else D = _imd_chars(delim)
	(void) _imd_split(text, D, multi, collapse, bind, strip)
}

// The note on bytes that are not UTF-8 in a file read as UTF-8.
void _imd_note_bad(real scalar bad)
{
	if (bad <= 0) return
	ov_local("imd_note", "(note: the file is not valid UTF-8: " + strofreal(bad) + " invalid sequence" + (bad == 1 ? "" : "s") + " kept as bytes; encoding() names the file's encoding)")
}

// The file's text in UTF-8 written to the copy, for insheet to read with
// the options already chosen.
void _imd_plan_copy()
{
	real scalar rc
	string scalar text
	if (fsize(ov_local("filename")) >= 2147483647) {
		(void) _imd_error("file " + ov_local("filename") + " too large: in this encoding a file below 2 GiB is read", 909)
		return
	}
	text = _imd_read(ov_local("filename"), ov_local("encoding"), rc)
	if (rc) return
	_imd_write_all(ov_local("copy"), text)
	ov_local("imd_src", ov_local("copy"))
}

// The first 32,768 bytes of the file.
string scalar _imd_head(string scalar path, real scalar rc)
{
	string scalar head
	real scalar fh
	rc = 0
	fh = _fopen(path, "r")
	if (fh < 0) {
		rc = _imd_error("file " + path + " could not be opened", 603)
		return("")
	}
	head = fread(fh, 32768)
	fclose(fh)
	if (head == J(0, 0, "")) head = ""
	return(head)
}

// Whether every byte of the file is below 128, so that an 8-bit file reads
// the same as UTF-8 and needs no converted copy: one pass over the file in
// pieces of half a megabyte (which stay in the cache), stopping at the
// first byte that is not.
real scalar _imd_all_ascii(string scalar path)
{
	string scalar piece, ascii7
	real scalar fh, i
	fh = _fopen(path, "r")
	if (fh < 0) return(0)
	ascii7 = ""
	for (i = 1; i < 128; i++) ascii7 = ascii7 + char(i)
	while ((piece = fread(fh, 524288)) != J(0, 0, "")) {
		if (indexnot(piece, ascii7)) {
			fclose(fh)
			return(0)
		}
	}
	fclose(fh)
	return(1)
}

real scalar _imd_quote_error(real scalar line)
{
	return(_imd_error("quote opened in line " + strofreal(line) + " of file never closed", 198))
}

// The line ends of a text: line feeds, carriage returns, the two together
// counted once.
real scalar _imd_line_ends(string scalar s)
{
	real scalar n
	n = bstrlen(s)
	return((n - bstrlen(subinstr(s, char(10), ""))) + (n - bstrlen(subinstr(s, char(13), ""))) - (n - bstrlen(subinstr(s, char(13) + char(10), ""))) / 2)
}

real scalar _imd_real(string scalar s, real scalar otherwise)
{
	real scalar x
	if (_strtoreal(s, x)) return(otherwise)
	return(x)
}

// The delimiter() option: a word, a string in quotes, "" for automatic,
// then after a comma the words collapse and asstring. 0, or 198 with
// imd_err set.
real scalar _imd_delim_option(string scalar opt, string scalar delim, real scalar multi, real scalar collapse)
{
	string scalar t, rest, w
	real scalar k
	delim = ""
	multi = collapse = 0
	t = strtrim(opt)
	if (t == "") return(0)
	if (substr(t, 1, 2) == char(96) + char(34)) {
		k = strpos(t, char(34) + char(39))
		while (k > 0 & strpos(substr(t, k + 2, .), char(34) + char(39)) > 0) k = k + 1 + strpos(substr(t, k + 2, .), char(34) + char(39))
		if (k == 0) return(_imd_error("delimiter(" + opt + ") invalid", 198))
		delim = substr(t, 3, k - 3)
		rest = substr(t, k + 2, .)
	}
	else if (substr(t, 1, 1) == char(34)) {
		k = strpos(substr(t, 2, .), char(34))
		if (k == 0) return(_imd_error("delimiter(" + opt + ") invalid", 198))
		delim = substr(t, 2, k - 1)
		rest = substr(t, k + 2, .)
	}
	else {
		k = strpos(t, ",")
		w = strtrim(k ? substr(t, 1, k - 1) : t)
		rest = k ? substr(t, k, .) : ""
		if (w == "comma") delim = ","
		else if (w == "tab") delim = char(9)
		else if (w == "space") delim = " "
		else if (w == "whitespace") delim = char(9) + " "
		else return(_imd_error("delimiter(" + opt + ") invalid; comma, tab, space, whitespace or a string in quotes", 198))
	}
	delim = subinstr(delim, char(92) + "t", char(9))
	rest = strtrim(rest)
	if (rest != "") {
		if (substr(rest, 1, 1) != ",") return(_imd_error("delimiter(" + opt + ") invalid", 198))
		rest = strtrim(substr(rest, 2, .))
		while (rest != "") {
			k = strpos(rest + " ", " ")
			w = substr(rest, 1, k - 1)
			rest = strtrim(substr(rest, k, .))
			if (w == "collapse") collapse = 1
			else if (w == "asstring") multi = 1
			else return(_imd_error("delimiter(" + opt + ") invalid; collapse or asstring after the comma", 198))
		}
	}
	return(0)
}

real scalar _imd_error(string scalar message, real scalar rc)
{
	ov_local("imd_err", message)
	ov_local("imd_rc", strofreal(rc))
	return(rc)
}

// The file's text in UTF-8, a byte-order mark dropped.
string scalar _imd_read(string scalar path, string scalar enc, real scalar rc)
{
	string scalar raw, text
	real scalar fh, n
	rc = 0
	n = fsize(path)
	fh = _fopen(path, "r")
	if (fh < 0) {
		rc = _imd_error("file " + path + " could not be opened", 603)
		return("")
	}
	raw = n > 0 ? fread(fh, n) : ""
	fclose(fh)
	if (raw == J(0, 0, "")) raw = ""
	if (enc == "UTF-8") text = raw
	else if (enc == "MacRoman") text = ustrfrom(raw, "macintosh", 1)
	else text = ustrfrom(raw, enc, 1)
	// (the mark's bytes: char() makes no character past 255)
	if (bsubstr(text, 1, 3) == char(239) + char(187) + char(191)) text = bsubstr(text, 4, .)
	return(text)
}

// The delimiter an automatic choice takes: the most frequent of tab, comma,
// semicolon and bar outside quotes in the first line; comma on a tie.
string scalar _imd_detect(string scalar text)
{
	real rowvector b, counts
	real scalar i, n, inq, k, best
	string rowvector cands
	cands = (char(9), ",", ";", "|")
	b = ascii(bsubstr(text, 1, 32768))
	n = cols(b)
	counts = J(1, 4, 0)
	inq = 0
	for (i = 1; i <= n; i++) {
		if ((b[i] == 10 | b[i] == 13) & !inq) break
		if (b[i] == 34) inq = !inq
		else if (!inq) {
			k = b[i] == 9 ? 1 : (b[i] == 44 ? 2 : (b[i] == 59 ? 3 : (b[i] == 124 ? 4 : 0)))
			if (k) counts[k] = counts[k] + 1
		}
	}
	best = 2
	for (k = 1; k <= 4; k++) if (counts[k] > counts[best]) best = k
	return(cands[best])
}

// The characters of a set of delimiters, one an element.
string colvector _imd_chars(string scalar s)
{
	string colvector out
	real scalar i, n
	n = ustrlen(s)
	out = J(n, 1, "")
	for (i = 1; i <= n; i++) out[i] = usubstr(s, i, 1)
	return(out)
}

void _imd_write_all(string scalar path, string scalar text)
{
	real scalar fh
	fh = fopen(path, "w")
	if (text != "") fwrite(fh, text)
	fclose(fh)
}

// Splits the text into records of fields: F holds the nf fields kept one
// after another, S[r] the index in F of record r's first field (S[nr + 1]
// one past the last field). A quote opens a field only at its start; two
// quotes in a quoted field stand for one; a line end in quotes is kept
// under strict binding and reads as a blank under loose binding, as insheet
// reads it; without binding quotes are ordinary characters. Lines that hold
// nothing are skipped, and fields not in quotes lose their blanks at both
// ends. Only the fields of the column range are kept (the others are
// walked over), and a record of as many kept fields as variables may be is
// refused as soon as it gets there. The bytes are looked at through a
// window of a megabyte, so that the memory taken stays near the text's.
// 0, or the code with imd_err set.
real scalar _imd_split(string scalar s, string colvector D, real scalar multi, real scalar collapse,
	string scalar bind, string scalar strip)
{
	string colvector F
	real colvector S, fs, fn
	real rowvector kind, rr, out
	real scalar nf, nr, nb, namesat, fh, j
	string scalar fstr, pend
	real rowvector b, sp, le, qp
	real colvector D0, DL
	real scalar L, i, c, any, inq, quoted, lastdelim, m, k, quotes, span, first, r0, ks
	real scalar woff, wend, W, col0, col1, fi, maxvar, maxvar1, qat, width, look, keep, kl, kq
	real rowvector lk
	string scalar f, q

	q = char(34)
	L = bstrlen(s)
	W = 1048576
	col0 = _imd_real(ov_local("col0"), -1)
	col1 = _imd_real(ov_local("col1"), -1)
	if (col0 < 1) col0 = 1
	if (col1 < 1) col1 = .
	maxvar = _imd_real(ov_local("maxvar"), 5000)
	maxvar1 = maxvar - 1
	D0 = J(rows(D), 1, 0)
	DL = J(rows(D), 1, 0)
	for (k = 1; k <= rows(D); k++) {
		D0[k] = ascii(bsubstr(D[k], 1, 1))
		DL[k] = bstrlen(D[k])
	}
	quotes = bind != "nobind"
	span = bind == "strict"
	F = J(1024, 1, "")
	S = J(1024, 1, 0)
	nf = nr = nb = 0
	width = 0
	// the row of names (-1 not yet decided, 0 none), the row range, the
	// forced types (1 string, 2 numeric) of the columns kept
	namesat = _imd_real(ov_local("namesrow"), -1)
	lk = (0, 0, 0, 0, namesat < 0)
	rr = (_imd_real(ov_local("row0"), -1), _imd_real(ov_local("row1"), -1))
	fs = _imd_numbers(ov_local("stringcols"))
	fn = _imd_numbers(ov_local("numericcols"))
	k = 0
	for (j = 1; j <= rows(fs); j++) if (fs[j] > k) k = fs[j]
	for (j = 1; j <= rows(fn); j++) if (fn[j] > k) k = fn[j]
	kind = J(1, k, 0)
	for (k = 1; k <= rows(fn); k++) kind[fn[k]] = 2
	for (k = 1; k <= rows(fs); k++) kind[fs[k]] = 1
	out = (0, 0)
	pend = ""
	fh = _fopen(ov_local("copy"), "w")
	if (fh < 0) return(_imd_error("file " + ov_local("copy") + " could not be opened", 603))
	// the window: bytes woff + 1 to wend in b; sp the bytes that can
	// matter (line ends, quotes, a delimiter's first byte), the walk
	// jumping from one to the next, the last one past the window
	woff = wend = 0
	b = J(1, 0, .)
	sp = (1)
	ks = 1
	i = 1
	while (i <= L) {
		first = nf + 1
		// the field is f and then the bytes from r0 (when not 0) up to i
		f = ""
		r0 = 0
		fi = 1
		any = inq = quoted = lastdelim = 0
		look = lk[5] & nr < 51
		while (1) {
			if (i > L) break
			if (i > wend) {
				if (r0) {
					f = f + bsubstr(s, r0, i - r0)
					r0 = 0
				}
				woff = i - 1
				b = ascii(bsubstr(s, i, W))
				wend = woff + cols(b)
				sp = (b :== 10) :| (b :== 13)
				if (quotes) sp = sp :| (b :== 34)
				for (k = 1; k <= rows(D); k++) sp = sp :| (b :== D0[k])
				sp = (selectindex(sp) :+ woff, wend + 1)
				ks = 1
				le = (selectindex((b :== 10) :| (b :== 13)) :+ woff, wend + 1)
				kl = 1
				qp = (selectindex(b :== 34) :+ woff, wend + 1)
				kq = 1
			}
			c = b[i - woff]
			any = 1
			if (inq) {
				if (c == 34) {
					if (r0) {
						f = f + bsubstr(s, r0, i - r0)
						r0 = 0
					}
					if ((i < L ? (i < wend ? b[i + 1 - woff] : ascii(bsubstr(s, i + 1, 1))) : 0) == 34) {
						f = f + q
						if (strip != "auto") f = f + q
						i = i + 2
						continue
					}
					inq = 0
					if (strip == "no") f = f + q
					i++
					continue
				}
				if ((c == 10 | c == 13) & !span) {
					// a line end in quotes reads as one blank, with the
					// blanks and line ends after it
					if (r0) {
						f = f + bsubstr(s, r0, i - r0)
						r0 = 0
					}
					f = f + " "
					i++
					while (i <= L) {
						c = i <= wend ? b[i - woff] : ascii(bsubstr(s, i, 1))
						if (c != 10 & c != 13 & c != 32) break
						i++
					}
					continue
				}
				if (!r0) r0 = i
				while (sp[ks] <= i) ks++
				i = sp[ks]
				continue
			}
			if (c == 10 | c == 13) break
			if (quotes & c == 34 & !quoted & !r0 & f == "") {
				inq = quoted = 1
				qat = i
				lastdelim = 0
				if (strip == "no") f = f + q
				i++
				continue
			}
			m = 0
			for (k = 1; k <= rows(D); k++) {
				if (c == D0[k]) {
					if (bsubstr(s, i, DL[k]) == D[k]) {
						m = DL[k]
						break
					}
				}
			}
			if (m) {
				if (r0) {
					f = f + bsubstr(s, r0, i - r0)
					r0 = 0
				}
				if (!(collapse & lastdelim)) {
					keep = fi >= col0 & fi <= col1
					if (keep | look) {
						if (!quoted | strip != "auto") f = _imd_finish(f, quoted, quotes, strip)
						if (look) {
							_imd_look(f, nr + 1, fi, lk)
							look = lk[5]
						}
						if (keep) {
							if (++nf > rows(F)) F = F \ J(rows(F), 1, "")
							F[nf] = f
							if (nf - first >= maxvar1) return(_imd_wide(s, i, fh))
						}
					}
					fi++
				}
				f = ""
				quoted = 0
				lastdelim = 1
				i = i + m
				if (fi > col1 & !look) {
					// nothing more of the line is kept: on to its end when
					// no quote lies before it
					while (le[kl] < i) kl++
					if (quotes) {
						while (qp[kq] < i) kq++
					}
					if (!quotes | qp[kq] > le[kl] | qp[kq] > wend) {
						// to the line end, or past the window when the line
						// goes on beyond it (in a field not kept, where a
						// quote opens nothing)
						i = le[kl]
						ks = _imd_first_at(sp, ks, i)
						if (i > wend) f = "-"
					}
				}
				continue
			}
			lastdelim = 0
			if (!r0) r0 = i
			while (sp[ks] <= i) ks++
			i = sp[ks]
		}
		if (inq) {
			fclose(fh)
			return(_imd_quote_error(_imd_line_ends(bsubstr(s, 1, qat - 1)) + 1))
		}
		if (r0) f = f + bsubstr(s, r0, i - r0)
		if (i <= L) {
			// the line end: CR LF, CR or LF
			if (c == 13 & (i < L ? (i < wend ? b[i + 1 - woff] : ascii(bsubstr(s, i + 1, 1))) : 0) == 10) i = i + 2
			else i++
		}
		if (!any) break
		if (!quoted | strip != "auto") f = _imd_finish(f, quoted, quotes, strip)
		// a line that holds nothing is no record
		if (fi == 1 & !quoted & f == "") continue
		if (fi > width) width = fi
		if (look) _imd_look(f, nr + 1, fi, lk)
		if (nr == 0 & !lk[2]) lk[5] = 0
		if (fi >= col0 & fi <= col1) {
			if (++nf > rows(F)) F = F \ J(rows(F), 1, "")
			F[nf] = f
			if (nf - first >= maxvar1) return(_imd_wide(s, i, fh))
		}
		nr++
		nb++
		if (nb + 1 > rows(S)) S = S \ J(rows(S), 1, 0)
		S[nb] = first
		// the row of names decided, the records held so far are written
		if (namesat < 0 & !(lk[5] & nr < 51)) namesat = !lk[1] & lk[2] & lk[4]
		if (namesat >= 0) {
			S[nb + 1] = nf + 1
			for (k = 1; k <= nb; k++) _imd_put(fh, F, S[k], S[k + 1] - 1, nr - nb + k, namesat, rr, kind, out, pend)
			nb = nf = 0
			// past the last row chosen nothing more is read
			if (rr[2] > 0 & nr >= rr[2] & nr >= namesat) break
		}
	}
	if (namesat < 0) {
		namesat = nr > 0 & !lk[1] & lk[2] & lk[4]
		S[nb + 1] = nf + 1
		for (k = 1; k <= nb; k++) _imd_put(fh, F, S[k], S[k + 1] - 1, nr - nb + k, namesat, rr, kind, out, pend)
	}
	if (pend != "") fwrite(fh, pend)
	fclose(fh)
	// a row of names past the data is refused; an empty file is left to
	// insheet, which says so
	if (namesat > nr & nr > 0) return(_imd_error("varnames(" + strofreal(namesat) + ") invalid; the file has " + strofreal(nr) + " row" + (nr == 1 ? "" : "s"), 198))
	if (out[1] < 1 & width > 0) return(_imd_error("no columns in the range chosen", 198))
	fstr = ""
	for (k = 1; k <= out[1] & k <= cols(kind); k++) if (kind[k] == 1) fstr = fstr + " " + strofreal(k)
	ov_local("imd_src", ov_local("copy"))
	ov_local("imd_opts", "tab " + (namesat > 0 ? "names" : "nonames"))
	ov_local("imd_fstr", fstr)
	ov_local("imd_nl", strofreal(out[2]))
	return(0)
}

// Writes record r, fields F[a] to F[z] (none when z < a), to the copy when
// the row range chooses it or it holds the names: each field in quotes, one
// write for 64 fields so that the time stays linear in the fields; forced
// strings get a leading "s" and forced numbers lose what is no number. A
// record of no field kept is one empty field. out[1] is the widest record
// written, out[2] whether a line end in a field was written as byte 1 or 2.
void _imd_put(real scalar fh, string colvector F, real scalar a, real scalar z, real scalar r,
	real scalar namesat, real rowvector rr, real rowvector kind, real rowvector out, string scalar pend)
{
	real scalar j, w, kd
	string scalar f, q, line
	if (r < namesat) return
	if (r != namesat) {
		if (rr[1] > 0 & r < rr[1]) return
		if (rr[2] > 0 & r > rr[2]) return
	}
	q = char(34)
	w = z - a + 1
	if (w > out[1]) out[1] = w
	if (w < 1) w = 1
	line = ""
	for (j = 1; j <= w; j++) {
		f = a + j - 1 <= z ? F[a + j - 1] : ""
		if (r != namesat & j <= cols(kind)) {
			kd = kind[j]
			if (kd == 1) f = "s" + f
			else if (kd == 2) f = _imd_isvalue(f) ? strtrim(f) : ""
		}
		if (strpos(f, char(10)) | strpos(f, char(13))) {
			out[2] = 1
			f = subinstr(subinstr(f, char(13), char(2)), char(10), char(1))
		}
		line = line + (j > 1 ? char(9) : "") + q + subinstr(f, q, q + q) + q
		// written 64 fields at a time: the line never grows long
		if (mod(j, 64) == 0) {
			pend = pend + line
			line = ""
			if (bstrlen(pend) >= 8192) {
				fwrite(fh, pend)
				pend = ""
			}
		}
	}
	// lines go out in writes of some kilobytes
	pend = pend + line + char(10)
	if (bstrlen(pend) >= 8192) {
		fwrite(fh, pend)
		pend = ""
	}
}

// What the first 51 records say of headings, field by field: lk[1] the
// first holds a number, lk[2] it holds some text, lk[3] its width, lk[4]
// a later one holds a number under a heading, lk[5] still undecided. The
// first row names the columns when it holds no number and some later row
// (of the first 50) holds one.
void _imd_look(string scalar f, real scalar r, real scalar j, real rowvector lk)
{
	if (r == 1) {
		if (_imd_isvalue(f)) {
			lk[1] = 1
			lk[5] = 0
		}
		if (strtrim(f) != "") lk[2] = 1
		lk[3] = j
	}
	else if (j <= lk[3] & _imd_isvalue(f)) {
		lk[4] = 1
		lk[5] = 0
	}
}

// The first index from k on whose element of the ascending x is at least v
// (x ends with one that is).
real scalar _imd_first_at(real rowvector x, real scalar k, real scalar v)
{
	real scalar lo, hi, mid
	lo = k
	hi = cols(x)
	while (lo < hi) {
		mid = floor((lo + hi) / 2)
		if (x[mid] < v) lo = mid + 1
		else hi = mid
	}
	return(lo)
}

// The refusal of a record of too many fields, at byte i of its line.
real scalar _imd_wide(string scalar s, real scalar i, real scalar fh)
{
	fclose(fh)
	return(_imd_error("too many variables specified" + char(10) + "error in line " + strofreal(_imd_line_ends(bsubstr(s, 1, i - 1)) + 1) + " of file", 103))
}

string scalar _imd_finish(string scalar f, real scalar quoted, real scalar quotes, string scalar strip)
{
	string scalar q
	q = char(34)
	// a field not in quotes loses its blanks at both ends, as insheet's do
	if (!quoted) f = strtrim(f)
	if (strip == "yes") return(subinstr(f, q, ""))
	if (!quotes & strip == "auto" & bstrlen(f) >= 2 & bsubstr(f, 1, 1) == q & bsubstr(f, bstrlen(f), 1) == q)
		return(bsubstr(f, 2, bstrlen(f) - 2))
	return(f)
}

// A number, a missing value or nothing: what a numeric column may hold.
real scalar _imd_isnumber(string scalar s)
{
	string scalar t, c0, cl
	real scalar x
	t = strtrim(s)
	if (t == "" | t == ".") return(1)
	if (bstrlen(t) == 2 & bsubstr(t, 1, 1) == "." & bsubstr(t, 2, 1) >= "a" & bsubstr(t, 2, 1) <= "z") return(1)
	c0 = bsubstr(t, 1, 1)
	cl = bsubstr(t, bstrlen(t), 1)
	if (!((c0 >= "0" & c0 <= "9") | c0 == "-" | c0 == "+" | c0 == ".")) return(0)
	if (!((cl >= "0" & cl <= "9") | cl == ".")) return(0)
	return(_strtoreal(t, x) == 0)
}

real scalar _imd_isvalue(string scalar s)
{
	return(strtrim(s) != "" & _imd_isnumber(s))
}

real colvector _imd_numbers(string scalar s)
{
	string rowvector t
	real colvector out
	real scalar i
	t = tokens(s)
	out = J(cols(t), 1, .)
	for (i = 1; i <= cols(t); i++) out[i] = _imd_real(t[i], .)
	return(out)
}

// After insheet: the forced-string columns lose their leading "s", kept line
// ends come back, and under case(upper) the names from headings are put in
// upper case. imd_compress lists the variables to narrow.
void _imd_post()
{
	real colvector fs
	real scalar j, k
	string scalar name, narrow
	string colvector x

	narrow = ""
	fs = _imd_numbers(ov_local("imd_fstr"))
	for (k = 1; k <= rows(fs); k++) {
		j = fs[k]
		if (j > ov_nvar() | !ov_isstrvar(j)) continue
		x = ov_sdata(., j)
		if (rows(x)) ov_sstore(., j, bsubstr(x, 2, .))
		narrow = narrow + " " + ov_varname(j)
	}
	if (ov_local("imd_nl") == "1") {
		for (j = 1; j <= ov_nvar(); j++) {
			if (!ov_isstrvar(j)) continue
			x = ov_sdata(., j)
			if (rows(x)) ov_sstore(., j, subinstr(subinstr(x, char(1), char(10)), char(2), char(13)))
		}
	}
	if (ov_local("case") == "upper") {
		for (j = 1; j <= ov_nvar(); j++) {
			name = ov_varname(j)
			if (!regexm(name, "^v[0-9]+$") & strupper(name) != name) ov_varrename(j, strupper(name))
		}
	}
	ov_local("imd_compress", narrow)
}
end
