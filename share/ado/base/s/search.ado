*! search: searches the help index (and, later, the web) for words
program define search
	version 14
	lookup `0'
end
