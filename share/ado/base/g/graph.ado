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
	syntax anything(name=filename id="file name") [, AS(string) PREView(string) REPLACE]
	gettoken filename rest : filename
	if `"`rest'"' != "" {
		display as error "invalid file name; put it in double quotes"
		exit 198
	}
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
	translate @Graph "`filename'", translator(`translator') `preview' `replace'
end
