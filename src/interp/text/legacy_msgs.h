// The table of legacy message texts.
#pragma once
#include <cstdint>

constexpr int CMD_MSG_COUNT = 105;  // entries 0 .. 104; each shorter than 80 bytes
// Copies entry i ("" for an empty or unknown entry) into dst; returns dst.
char* legacy_msg_text(char* dst, int i);
