* records whose keywords hold the word; r(matches) and r(entries)
lookup multi, using(./t.key)
display r(matches) " " r(entries)
* a keyword multi-level matches multi and multilevel but not mult
search mult, using(./t.key)
display r(matches) " " r(entries)
search multilevel, using(t)
* with exact only the whole word matches
search multi, using(t) exact
search multilevel, using(t) exact
* all words must match, or any with or
search linear binary, using(t)
search linear binary, using(t) or
* stop words are dropped: a search of only stop words lists every record
search the of, using(t) nodetail
* r(#) keeps its parentheses; FAQ lines become links; a one-letter entry
* is padded so that its text starts in column 9, titles end in column 78
search r(111), using(more)
* notes about bad lines and repeated directives; the search goes on
search journal, using(more) nodetail noseparate
* historical records only on request; the class filters qj and qrb agree
search journal, using(more) historical nodetail
search quick journal, using(more) or qj nodetail
search journal, using(more) class(faq)
search journal, using(more) manual
* matching the entries or the authors instead of the keywords
search one, using(more) entry
search author, using(more) author
* a line too long ends the search
search x, using(long)
* errors
search x, using(nosuch)
search x, using(./nosuch)
search , local
search x, bogus
* the web part is not there yet: a note says so
search multi, using(t) all
search multi, net
