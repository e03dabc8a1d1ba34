// The built-ins under the merge and append command files:
//
//   _merge [varlist] using filename [, label notes force keep keep(varlist)
//          update replace uniqmaster uniqusing unique warn msginit
//          _merge(name) tabulate(name)]
//   _append using filename [, label notes force keep(varlist)]
//
// Without a varlist _merge matches by observation number. Both hand the
// ds3 engine (fileio/ds3) what they parsed; a failure leaves the dataset in
// memory as it was.
#pragma once
#include <cstdint>

struct cmd_ctx;

int32_t cmd__merge(cmd_ctx& ctx);
int32_t cmd__append(cmd_ctx& ctx);
