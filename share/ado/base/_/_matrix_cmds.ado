*! _matrix_cmds: the subcommands of matrix that live in a command file
program define _matrix_cmds
	version 10
	gettoken sub 0 : 0
	local n = length(`"`sub'"')
	if `n' >= 1 & `"`sub'"' == substr("list", 1, `n') {
		matrix list `0'
		exit
	}
	if `"`sub'"' == "" {
		error 198
	}
	display as error `"command matrix `sub' is unrecognized"'
	exit 199
end
