#include "gui/kit/kit_keys.h"
#include "gui/kit/kit_script.h"

#include <cstring>

#include "core/key_ring.h"

namespace {
constexpr size_t TYPED_KEPT = 1 << 16;
std::string typed_log;
// A whole line waits in the queue for the engine (Enter was queued since
// the pump last looked).
bool line_typed = false;
// The same, kept until the engine next goes idle.
bool line_sent = false;

void typed_note(uint32_t code)
{
    // What the interface typed is kept for a script or a test to ask, the
    // latest lines only: a session that never asks keeps no more.
    if (typed_log.size() >= TYPED_KEPT) {
        const size_t cut = typed_log.find('\n', typed_log.size() - TYPED_KEPT / 2);
        typed_log.erase(0, cut == std::string::npos ? typed_log.size() - TYPED_KEPT / 2 : cut + 1);
    }
    const unsigned c = code & 0xFF;
    if (c >= 32 && c <= 126) {
        typed_log += static_cast<char>(c);
    } else {
        typed_log += "<" + std::to_string(c) + ">";
        if (c == 13) typed_log += '\n';
    }
}
}  // namespace

int kit_push_key(uint32_t code)
{
    if (key_push(code)) return 1;
    typed_note(code);
    if ((code & 0xFF) == 13) {
        line_typed = line_sent = true;
        kit_script_enter_queued();
    }
    return 0;
}

bool kit_more_unanswered() { return key_more_waiting && !key_space_request && !key_ring_nonempty(); }

bool kit_more_answer(bool enter, const std::string& utf8_text)
{
    if (enter) {
        kit_push_key(13);
        return false;
    }
    if (utf8_text.empty()) return false;
    const auto c = static_cast<unsigned char>(utf8_text[0]);
    kit_push_key(c);
    // Any other key goes on by a page and "l" by a line: the user has begun
    // the next command with it, which the pause must not eat.
    return c > 32 && c != 127 && c != 'q';
}

bool kit_line_sent_take()
{
    const bool was = line_sent;
    line_sent = false;
    return was;
}

bool kit_line_typed_take()
{
    const bool was = line_typed;
    line_typed = false;
    return was;
}

namespace {
int push_command(const char* text, bool echo, uint16_t owner)
{
    if (owner ? key_push_command_owned(text, echo ? 0 : 1, owner) : key_push_command(text, echo ? 0 : 1)) return 1;
    if (!echo) typed_note(255);
    for (const char* p = text; *p; ++p) typed_note(static_cast<unsigned char>(*p));
    typed_note(13);
    line_typed = line_sent = true;
    kit_script_enter_queued();
    return 0;
}
}  // namespace

int kit_push_command(const char* text, bool echo) { return push_command(text, echo, 0); }

namespace {
std::function<void()> engine_turned;
}  // namespace

void kit_engine_turned()
{
    if (engine_turned) engine_turned();
}

void kit_on_engine_turned(std::function<void()> fn) { engine_turned = std::move(fn); }

uint16_t kit_owner_new()
{
    static uint16_t last = 0;
    last = static_cast<uint16_t>(last % 65534 + 1);
    return last;
}

int kit_push_command_owned(const char* text, bool echo, uint16_t owner) { return push_command(text, echo, owner); }

int kit_withdraw_owned(uint16_t owner, const char* note_line)
{
    return key_ring_withdraw(owner, note_line);
}

std::string kit_typed_take()
{
    std::string out;
    out.swap(typed_log);
    return out;
}
