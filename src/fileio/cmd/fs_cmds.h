// The file-system commands: cd, pwd, mkdir, rmdir, copy, _renamefile.
#pragma once
#include <cstdint>

struct cmd_ctx;
int32_t cmd_cd(cmd_ctx& ctx);
int32_t cmd_pwd(cmd_ctx& ctx);
int32_t cmd_mkdir(cmd_ctx& ctx);
int32_t cmd_rmdir(cmd_ctx& ctx);
int32_t cmd_copy(cmd_ctx& ctx);
int32_t cmd__renamefile(cmd_ctx& ctx);
