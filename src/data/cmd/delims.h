// Delimiter sets the data-management commands read their words with.
#pragma once

// The command delimiters less "~", so that a "~" pattern stays one word.
const char* dm_delims_no_tilde();
