// _zipfile and _unzipfile: the archive and its files or entry read from the
// line, the options, the archive engine of src/fileio/zip.
#pragma once
#include <cstdint>

struct cmd_ctx;

// _zipfile archive file_or_folder [...] [, password(text) overwrite level(#)]
int32_t cmd__zipfile(cmd_ctx& ctx);
// _unzipfile archive [entry] [, password(text) overwrite]
int32_t cmd__unzipfile(cmd_ctx& ctx);
