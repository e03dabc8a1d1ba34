*! label: labels the dataset and its variables, and defines and attaches value labels
program define label
	version 14
	_label `macval(0)'
end
