// The char command and the char macro function: characteristics as users
// define, list and rename them (the store is data/chars.h).
//
//   char [define] owner[name] [text]
//   char {list|dir} [owner[] | owner[name]]
//   char rename oldvar newvar [, replace]
//
// The owner is _dta or a variable (a name, a unique abbreviation or a "~"
// pattern matching one variable).
#pragma once
#include <cstdint>

struct cmd_ctx;
struct tok_cursor;

// Parses owner[name] at the cursor into owner and name (each
// DM_CHAR_NAME_SIZE bytes; owner gets the variable's full name). With
// name_optional, "[]" leaves name empty; with owner_optional, nothing at all
// leaves both empty. 0, 198 after the standard message, or the variable
// lookup's code after its message.
int32_t dm_char_parse_ref(tok_cursor* cur, char* owner, char* name, int owner_optional, int name_optional);

int32_t cmd_char(cmd_ctx& ctx);

// The char macro function: owner[name] gives the contents ("" when
// undefined); owner[] the names of the owner's characteristics separated by
// single blanks, stopping before the list would reach the macro length. dst
// holds macrolen bytes. 0 or a return code.
int32_t dm_char_macro(tok_cursor* cur, char* dst);
