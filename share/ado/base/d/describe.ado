*! describe: describes the data in memory or, with using, a dataset file
program define describe
	version 14
	_describe `0'
end
