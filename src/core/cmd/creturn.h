// The creturn command: creturn list prints the c() values in titled
// sections, one value per line, each with a link to the help of the
// setting that changes it.
#pragma once
#include <cstdint>

struct cmd_ctx;

// One word that abbreviates "list" and nothing after it, else 198. 0 or
// the break flag.
int32_t cmd_creturn(cmd_ctx& ctx);

// A blank line, the title as a {title:...} heading and a blank line.
void creturn_title(const char* title);
// "c(NAME) = value" with the name ending near column 20 and the value cut
// to 19 characters ("..") and quoted when it is a text; the note (ovtx,
// null for none) in parentheses at column 54. Prints nothing for a name
// that is no c() value. Returns the break flag.
int32_t creturn_line(const char* name, const char* note);
