*! rename: gives a variable a new name
program define rename
	version 14
	_rename `macval(0)'
end
