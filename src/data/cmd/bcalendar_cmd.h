// The internal command _bcalendar, which loads a business calendar from its
// file with the file echoed and its errors shown (the store's side is
// data/bcal.h).
//
//   _bcalendar load NAME_OR_%tbFORMAT [1]      (1: debug output)
#pragma once
#include <cstdint>

struct cmd_ctx;

int32_t cmd__bcalendar(cmd_ctx& ctx);
