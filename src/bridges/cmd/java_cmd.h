// The commands of the Java bridge: javacall runs a static Java method,
// jniinit starts the Java virtual machine.
#pragma once
#include <cstdint>

struct cmd_ctx;

int32_t cmd_javacall(cmd_ctx& ctx);
int32_t cmd_jniinit(cmd_ctx& ctx);
