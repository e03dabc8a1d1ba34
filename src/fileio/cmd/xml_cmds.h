// xmlsave (dataset XML and SpreadsheetML 2003 workbooks) and xmluse.
#pragma once
#include <cstdint>

struct cmd_ctx;

int32_t cmd_xmlsave(cmd_ctx& ctx);
int32_t cmd_xmluse(cmd_ctx& ctx);
