// lookup and _search: the search index of help files, FAQs and articles.
#pragma once
#include <cstdint>

struct cmd_ctx;

int32_t cmd_lookup(cmd_ctx& ctx);
