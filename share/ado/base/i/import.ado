*! import: reads a delimited text file or a workbook into memory
program define import
	version 14
	gettoken sub 0 : 0, parse(" ,")
	if `"`sub'"' == "delimited" {
		import_delimited `macval(0)'
	}
	else if `"`sub'"' == "workbook" {
		import_workbook `macval(0)'
	}
	else if `"`sub'"' == "" {
		display as error "import: delimited or workbook required"
		exit 198
	}
	else {
		display as error `"command import `sub' is unrecognized"'
		exit 199
	}
end
