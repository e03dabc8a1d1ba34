/*
 * Queues key codes in a circular buffer that pushes fill at the tail and pops drain from the head.
 * A pop that finds nothing queued runs the event loop, whose handlers may push keys, until a code,
 * a Break, a space request or the end of input turns up. Flags shared with the interface carry
 * what is not a queued key. A line's owner sits in the upper 16 bits of its codes, which lets
 * waiting lines be listed, withdrawn or replaced in place. The buffer has to be allocated before
 * anything can be queued: with capacity 0 every push is refused.
 */
#include "core/key_ring.h"

#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/events.h"
#include "core/hooks.h"
#include "core/mem_alloc.h"

int32_t key_sub_code = 0;
uint8_t key_pumping = 0;
uint8_t key_more_waiting = 0;
uint8_t key_space_request = 0;
uint8_t key_input_closed = 0;

namespace {
struct ring {
    uint32_t* slots = nullptr;
    int32_t head = 0;
    int32_t tail = 0;
    int32_t capacity = 0;
} kr;

uint16_t line_owner = 0;

bool ring_empty() { return kr.head == kr.tail; }
}  // namespace

int key_ring_alloc(int32_t* capacity_out)
{
    // One slot always stays empty, so the extra one lets conslen codes wait at once. The capacity
    // handed back counts that slot too.
    int32_t cap = conslen + 1;
    kr.slots = static_cast<uint32_t*>(mem_track_alloc(static_cast<int64_t>(cap) * sizeof(uint32_t), "keyio"));
    if (!kr.slots) {
        kr.capacity = 0;
        return 1;
    }
    kr.capacity = cap;
    kr.head = kr.tail = 0;
    if (capacity_out) *capacity_out = cap;
    return 0;
}

void key_ring_free()
{
    free(kr.slots);
    kr.slots = nullptr;
    kr.head = kr.tail = kr.capacity = 0;
}

int32_t key_ring_capacity() { return kr.capacity; }

int32_t key_ring_count()
{
    if (kr.capacity == 0) return 0;
    // Adding the capacity keeps the difference from going negative once the tail has wrapped:
    // capacity 10, head 8, tail 3 gives (3 - 8 + 10) % 10 = 5.
    return (kr.tail - kr.head + kr.capacity) % kr.capacity;
}

int key_push(uint32_t code)
{
    if (kr.capacity == 0) return 1;
    int32_t next = (kr.tail + 1) % kr.capacity;
    // Equal indices mean an empty ring, so a push that would make them equal is refused as full.
    if (next == kr.head) {
        gui_beep_sys();
        return 1;
    }
    kr.slots[kr.tail] = code;
    kr.tail = next;
    return 0;
}

void key_push_str(const char* text)
{
    // A -more- prompt is answered by a space without taking a queued code, so the text pushed
    // below stays whole for the next reader.
    if (key_more_waiting) key_space_request = 1;
    // Bytes are widened as signed bytes; readers use only the low byte.
    for (const char* p = text; *p; ++p) key_push(static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*p))));
}

int key_push_command(const char* text, int no_echo) { return key_push_command_dropped(text, no_echo, 0); }

int key_push_command_owned(const char* text, int no_echo, uint16_t owner)
{
    // The push either stores the whole line or nothing, so the slots from this old tail up to the
    // new one are exactly the line, its Enter included.
    const int32_t tail = kr.tail;
    if (key_push_command(text, no_echo)) return 1;
    // A byte above 127 is stored widened (its upper bits set): the owner
    // takes those bits, the readers look at the low ones only.
    for (int32_t i = tail; i != kr.tail; i = (i + 1) % kr.capacity)
        kr.slots[i] = (kr.slots[i] & 0xFFFF) | static_cast<uint32_t>(owner) << 16;
    return 0;
}

uint16_t key_ring_line_owner() { return line_owner; }

std::vector<std::string> key_ring_owned_lines(uint16_t owner)
{
    std::vector<std::string> out;
    // 0 marks unowned codes, and 0xFFFF is what the upper half of a sign-extended byte looks like
    // (0xE9 is stored as 0xFFFFFFE9), so neither can name an owner.
    if (owner == 0 || owner == 0xFFFF) return out;
    bool open = false;
    for (int32_t i = kr.head; i != kr.tail; i = (i + 1) % kr.capacity) {
        const uint32_t code = kr.slots[i];
        if ((code >> 16) != owner) continue;
        if (!open) out.emplace_back();
        open = true;
        const uint32_t c = code & 0xFF;
        if (c == 13) open = false;
        else if (c != 255 && c != 0) out.back() += static_cast<char>(c);
    }
    return out;
}

int key_ring_withdraw(uint16_t owner, const char* replacement)
{
    if (owner == 0 || owner == 0xFFFF || ring_empty()) return 0;
    std::vector<uint32_t> kept;
    // An index into kept, not into the ring; SIZE_MAX means no code of this owner has been seen.
    size_t first = SIZE_MAX;
    int lines = 0;
    for (int32_t i = kr.head; i != kr.tail; i = (i + 1) % kr.capacity) {
        const uint32_t code = kr.slots[i];
        if ((code >> 16) != owner) {
            kept.push_back(code);
            continue;
        }
        if (first == SIZE_MAX) first = kept.size();
        if ((code & 0xFF) == 13) ++lines;
    }
    if (first == SIZE_MAX) return 0;
    if (replacement) {
        std::vector<uint32_t> line{255};
        for (const char* p = replacement; *p; ++p) line.push_back(static_cast<uint32_t>(static_cast<unsigned char>(*p)));
        line.push_back(13);
        // Strictly less, to leave the empty slot. A replacement that does not fit is left out, but
        // the owner's lines are still taken out and counted.
        if (kept.size() + line.size() < static_cast<size_t>(kr.capacity))
            kept.insert(kept.begin() + static_cast<std::ptrdiff_t>(first), line.begin(), line.end());
    }
    // The survivors are laid out again from slot 0, so any ring index held from before this call
    // is stale.
    kr.head = 0;
    kr.tail = static_cast<int32_t>(kept.size());
    std::copy(kept.begin(), kept.end(), kr.slots);
    return lines;
}

int key_push_command_dropped(const char* text, int no_echo, int dropped)
{
    if (dropped < 0) dropped = 0;
    int32_t need = static_cast<int32_t>(strlen(text)) + 1 + (no_echo ? 1 : 0) + dropped;
    // Room is checked for everything up front, so none of the pushes below can fail midway. "list"
    // without echo and with 2 dropped bytes needs 4 + 1 + 1 + 2 = 8 slots.
    if (kr.capacity == 0 || need > kr.capacity - 1 - key_ring_count()) {
        gui_beep_sys();
        return 1;
    }
    if (key_more_waiting) key_space_request = 1;
    if (no_echo) key_push(255);
    for (int i = 0; i < dropped; ++i) key_push(KEY_DROPPED);
    for (const char* p = text; *p; ++p) key_push(static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*p))));
    key_push(13);
    return 0;
}

bool key_ring_nonempty() { return !ring_empty(); }

int32_t key_ring_pop()
{
    if (ring_empty()) {
        // Saved and put back on each way out, so a pop nested inside the event loop leaves the
        // outer one's flag set.
        uint8_t was = key_pumping;
        key_pumping = 1;
        while (ring_empty()) {
            util_wait_input();
            // Break is looked at before the ring, so it wins over keys that arrived in the same
            // wait; those stay queued. With codes already queued on entry, this loop and its Break
            // test are skipped.
            if (break_flag) {
                key_pumping = was;
                return KEY_BREAK;
            }
            if (key_space_request) break;
            // The end of input counts only once the ring is drained, so keys pushed before it are
            // still delivered.
            if (ring_empty() && key_input_closed) {
                key_pumping = was;
                return KEY_EOF;
            }
        }
        key_pumping = was;
    }
    if (key_space_request) {
        key_space_request = 0;
        return 32;
    }
    uint32_t code = kr.slots[kr.head];
    key_sub_code = static_cast<int32_t>((code >> 8) & 0xFF);
    // Changes at Enter alone, so the value holds until the next line's Enter is popped.
    if ((code & 0xFF) == 13) line_owner = static_cast<uint16_t>(code >> 16);
    kr.head = (kr.head + 1) % kr.capacity;
    return static_cast<int32_t>(code & 0xFF);
}

int32_t key_ring_pop_more()
{
    key_more_waiting = 1;
    int32_t k = key_ring_pop();
    key_more_waiting = 0;
    return k;
}

int32_t key_ring_pop_edit()
{
    int32_t k;
    for (;;) {
        k = key_ring_pop();
        // Break does not end editing: both flags are cleared, or the next wait would report the
        // same Break again.
        if (k != KEY_BREAK) break;
        break_parked = 0;
        break_flag = 0;
    }
    // Printable keys, bytes from 128 up and KEY_EOF pass through unchanged, as does 0, the key of
    // a KEY_DROPPED code.
    if (k == 0 || (k >= 32 && k <= 126) || (k >= 128 && k != 300)) return k;
    if (k == 127) return 338;
    switch (k) {
    case 1: return 332;
    case 2: return 371;
    case 3: return 10;
    case 4: return 333;
    case 7: return 340;
    case 8: return 334;
    case 9: return 339;
    case 11: return 370;
    case 12: return 371;
    case 13: return 10;
    case 14: return 329;
    case 15: return 328;
    case 16: {
        static const int fkeys[10] = {122, 120, 99, 118, 96, 97, 98, 100, 101, 109};
        // The position in the table gives the result: sub-code 122 is at n = 0 and returns 351,
        // 109 is at n = 9 and returns 360. An unlisted sub-code gives 0.
        for (int n = 0; n < 10; ++n)
            if (key_sub_code == fkeys[n]) return 350 + n + 1;
        return 0;
    }
    case 18: return 370;
    case 20: return 334;
    case 21: return 335;
    case 23: return 341;
    case 24: return 336;
    case 27: return 27;
    case 28: return 331;
    case 29: return 330;
    case 30: return 328;
    case 31: return 329;
    default: return k;  // 5, 6, 10, 17, 19, 22, 25, 26
    }
}

void key_put_command(const char* text)
{
    std::string t = text;
    bool submit = !t.empty() && t.back() == 13;
    // The carriage return is a request to submit, not text, so it is removed before the text is
    // shown.
    if (submit) t.pop_back();
    if (gui_hooks.ui_set_text) gui_hooks.ui_set_text(t.c_str());
    // Events are run between setting the text and submitting it, so the interface can handle the
    // change first. The ring is not touched here.
    util_pump_events();
    if (submit && gui_hooks.submit_command) gui_hooks.submit_command();
}
