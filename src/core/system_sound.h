// The system's completion sound: what `playsnd` plays and what the desktop
// plays when a command ends while the user is away. The sound comes from
// the desktop's sound theme (its "complete" event) through libcanberra,
// which finds the theme's file and plays it on a thread of its own.
#pragma once
#include <cstdint>

// Starts the sound and returns at once: 0, or 691 when no sound can be
// loaded (no sound theme, no audio device, or a harness that runs no
// outside code). The player is made once per session, on the first call
// that loads a sound, and kept.
int32_t sys_sound_play();
