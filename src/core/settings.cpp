#include "core/settings.h"

int16_t set_version = 1420;
int16_t set_userversion = 1420;
uint8_t ver_modern_missing = 1;
uint8_t set_debug = 0;
uint8_t set_rmsg = 0;
uint8_t set_trace = 0;
uint8_t set_traceexpand = 1;
uint8_t set_tracecode = 1;
uint8_t set_tracesep = 1;
uint8_t set_traceindent = 1;
uint8_t set_tracenumber = 0;
uint8_t set_tracetime = 0;
int32_t set_trace_base = 0;
int32_t set_trace_limit = 32000;
char set_tracehilite[SET_TRACEHILITE_MAX + 1] = "";
uint8_t set_tracehilite_word = 0;
int32_t set_more = 0;
int32_t set_linesize = 79;
int32_t set_pagesize = 23;
uint8_t set_eol_unix = 1;
uint8_t set_graphics = 1;
uint8_t set_internal_cmds = 1;
int32_t set_matsize = 100;
uint8_t set_dp_comma = 0;
uint8_t set_varabbrev = 1;
double set_level = 95;
double set_clevel = 95;

void set_load_saved() {}
void set_load_locale() {}
void set_load_levels() {}

const char* set_eolchar_text() { return set_eol_unix ? "\n" : "\r"; }
