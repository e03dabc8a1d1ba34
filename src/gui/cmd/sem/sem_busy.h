// The SEM builder's busy watchdog. The model turns the busy state on while
// it works on a signal and off when it is done; a state left on would keep
// the canvas deaf to the pointer for good. The busy timer's tick, once a
// second, counts the seconds the state lasts while the engine waits at its
// prompt (a command at work, an estimation pumping events, or a dialog
// being loaded starts the count over) and after more than three ends the
// state with an internal-error message.
#pragma once
#include <cstdint>

#include "gui/cmd/sem/sem_canvas_iface.h"

// The ticks the busy state may last at the prompt.
inline constexpr int32_t SEM_BUSY_TICKS_ALLOWED = 3;

// The message and the setting naming technical support's address
// (preference group "ui"), with its default.
inline constexpr const char* SEM_BUSY_MESSAGE = "An internal error has occurred (error #w1211).";
inline constexpr const char* SEM_SUPPORT_ADDRESS_KEY = "semSupportAddress";
inline constexpr const char* SEM_SUPPORT_ADDRESS = "support@orvel.example";

// One tick of the busy timer.
void sem_busy_tick(sem_canvas* canvas);
