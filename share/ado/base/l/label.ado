*! label: labels the dataset and its variables, and defines and attaches value labels
program define label
	version 14
	* the built-in runs as its caller asked: under version 5, for one,
	* label save writes the texts in the old form
	version `=_caller()': _label `macval(0)'
end
