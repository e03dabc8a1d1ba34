// The console's commands: more (a -more- pause of the current output
// stream), beep (the system beep), playsnd (the completion sound; 691 when
// none loads) and push (a text joins the review history without being run).
// more, beep and playsnd refuse the by prefix (190) and any argument (198).
#pragma once
#include <cstdint>

struct cmd_ctx;

int32_t cmd_more(cmd_ctx& ctx);
int32_t cmd_beep(cmd_ctx& ctx);
int32_t cmd_playsnd(cmd_ctx& ctx);
int32_t cmd_push(cmd_ctx& ctx);
