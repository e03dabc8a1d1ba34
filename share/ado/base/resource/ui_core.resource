# The desktop program's short interface texts.
ABOUT_TITLE = About Orvel
COPYTABLE_TITLE = Copy Table Options
COPYTABLE_RAD_DROP_RULES = Remove the rules of the table
COPYTABLE_RAD_KEEP_RULES = Keep the rules of the table
COPYTABLE_RAD_RULES_AS_BLANKS = Copy the rules as blank columns
LOOKUP_TITLE = Keyword Search
SEARCH_TITLE = Search
TRANSLATE_TITLE = Translate File
TRANSLATE_LBL_INPUT = Input file:
TRANSLATE_LBL_OUTPUT = Output file:
TRANSLATE_LBL_LINESIZE = Line size:
FN_UNTITLED = Untitled
