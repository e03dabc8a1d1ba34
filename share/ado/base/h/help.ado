*! help: shows the help file of a topic in the Results window
program define help
	version 14
	chelp `0'
end
