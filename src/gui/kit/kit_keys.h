// What the interface types into the engine's keyboard-input queue, kept
// for a scripted session: a command's bytes, 255 before a command run
// without echo and 13 for Enter.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

// One key code; 0 queued, 1 dropped (the queue is full and beeped).
int kit_push_key(uint32_t code);
// A whole command and Enter, with a leading 255 when not echoed; 0
// queued, 1 refused whole.
int kit_push_command(const char* text, bool echo);
// A key pressed in a command line while the engine waits at -more-: its
// first byte answers the pause (Enter as 13). True when the character
// belongs to the command being typed as well, so the line keeps it: every
// printable one but the pause's own blank and its stop key "q".
bool kit_more_answer(bool enter, const std::string& utf8_text);
// Whether the engine waits at -more- and no key has answered it yet: keys
// typed after the one that answered (in the same burst of events) are the
// command's, not more answers.
bool kit_more_unanswered();
// Lines a window queues that only it can stand behind: a number of its
// own (kit_owner_new), the lines queued under it, and those still waiting
// taken back when the window goes, a line without echo put in their place
// (a note that says so); the number of lines taken back.
uint16_t kit_owner_new();
int kit_push_command_owned(const char* text, bool echo, uint16_t owner);
int kit_withdraw_owned(uint16_t owner, const char* note_line);
// The engine has taken a line or gone idle (the busy state says so): the
// function given (one at a time, none to stop) looks again at what waits.
void kit_engine_turned();
void kit_on_engine_turned(std::function<void()> fn);
// Whether an Enter was queued since the last call: a line waits for the
// engine, and a pump waiting for events has nothing to wait for.
bool kit_line_typed_take();
// The same for the engine's going idle: whether a line was queued since.
bool kit_line_sent_take();
// What was queued since the last call, codes below 32 and above 126 as
// <N>, a line end after each Enter.
std::string kit_typed_take();
