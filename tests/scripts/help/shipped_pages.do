* Every help page that ships is found by a search for its own topic: the
* pages are taken from the installation as it stands (the BASE folder and
* its letter folders), each searched for by its name in the installed
* index; each search lists the page's own entry (and any page whose
* title or name holds the same word).
local base : sysdir BASE
local pages : dir "`base'" files "*.ovhlp"
local subs : dir "`base'" dirs "*"
foreach s of local subs {
	local more : dir "`base'`s'" files "*.ovhlp"
	foreach p of local more {
		local pages `pages' `p'
	}
}
local pages : list sort pages
local n : list sizeof pages
assert `n' > 0
foreach p of local pages {
	local topic = substr("`p'", 1, length("`p'") - 6)
	search `topic', local nodetail noseparate
}
* What a search shows: the page's title, its topic as a link, and its
* first paragraph; r(entries) counts every page of the index.
search linear regression, local
display r(matches) " of " r(entries)
* all words must match: a word no page holds finds nothing
search help keywords, local
