*! graph export: writes the current graph, or SEM diagram, as PostScript or EPS
*! The files are translate's: graph export FILE, as(ps) is translate @Graph FILE
*! through Graph2ps, as(eps) through Graph2eps with its preview() setting.
program define graph
	version 14
	gettoken sub 0 : 0, parse(" ,")
	if `"`sub'"' == "export" {
		graph_export `macval(0)'
	}
	else if `"`sub'"' == "" {
		display as error "graph: export required"
		exit 198
	}
	else {
		display as error `"command graph `sub' is unrecognized"'
		exit 199
	}
end

program define graph_export
	version 14
	gettoken filename 0 : 0, parse(" ,")
	if `"`macval(filename)'"' == "" | `"`macval(filename)'"' == "," {
		display as error "file name required"
		exit 100
	}
	syntax [, AS(string) PREView(string) REPLACE]
	if `"`as'"' == "" {
		display as error "option as() required"
		exit 198
	}
	if !inlist(`"`as'"', "ps", "eps") {
		display as error `"as(`as') invalid; ps or eps"'
		exit 198
	}
	if `"`preview'"' != "" {
		if "`as'" != "eps" {
			display as error "preview() allowed only with as(eps)"
			exit 198
		}
		if !inlist(`"`preview'"', "on", "off") {
			display as error `"preview(`preview') invalid; on or off"'
			exit 198
		}
		local preview preview(`preview')
	}
	local translator = cond("`as'" == "ps", "Graph2ps", "Graph2eps")
	if !strpos(`"`macval(filename)'"', char(34)) {
		translate @Graph "`macval(filename)'", translator(`translator') `preview' `replace'
		exit
	}
	* translate takes no name holding a double quote: it writes a temporary
	* file, copied to the name asked for
	if "`replace'" == "" {
		capture confirm new file `"`macval(filename)'"'
		if _rc {
			display as error `"file `macval(filename)' already exists"'
			exit 602
		}
	}
	tempfile tmp
	capture quietly translate @Graph "`tmp'", translator(`translator') `preview'
	if _rc {
		local rc = _rc
		capture noisily translate @Graph "`tmp'", translator(`translator') `preview'
		exit `rc'
	}
	quietly copy "`tmp'" `"`macval(filename)'"', replace
	local format = cond("`as'" == "ps", "PostScript", "EPS")
	display as text `"(file `macval(filename)' written in `format' format)"'
end
