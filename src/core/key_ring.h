// The keyboard-input queue between the interface and the engine.
//
// A ring of 32-bit codes: the low byte is the key, bits 8-15 a sub-code,
// bits 16-31 the owner of a line a window queued (0 for anyone's).
// 13 is Enter; a leading 255 marks a command sent without echo; 16 with a
// sub-code is a function key. The interface pushes typed bytes; the line
// reader and the -more- prompt pop them, running the event loop while the
// ring is empty.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t KEY_BREAK = 300;  // a read saw Break while the queue was empty
// Stands for a byte the interface left out of a line (a NUL, another
// control byte, 0xFF): key 0 with this sub-code, which the line reader
// counts and reports after the echo, and every other reader passes over.
constexpr uint32_t KEY_DROPPED = 0x100;

extern int32_t key_sub_code;
extern uint8_t key_pumping;
extern uint8_t key_more_waiting;
extern uint8_t key_space_request;

int key_ring_alloc(int32_t* capacity_out);
void key_ring_free();
int32_t key_ring_capacity();
int32_t key_ring_count();

// key_push drops the code and beeps when the ring is full; it returns 0 when
// stored, 1 when dropped.
int key_push(uint32_t code);
void key_push_str(const char* text);
// Pushes a whole command (its bytes and Enter) only when all of it fits; a
// command that would be cut is refused whole. 0 queued, 1 refused.
int key_push_command(const char* text, int no_echo);
// The same, for a line from which the interface left out dropped bytes
// that are not text: the line reader says so.
int key_push_command_dropped(const char* text, int no_echo, int dropped);

// The same, for a line that only its owner (a window, numbered by the
// interface) can stand behind: while it waits in the queue the owner may
// withdraw it. Owners are numbered from 1 to 65534.
int key_push_command_owned(const char* text, int no_echo, uint16_t owner);
// Takes the owner's waiting lines out of the queue and puts the
// replacement line (when given and it fits) where the first of them
// stood, without echo; the number of lines taken out.
int key_ring_withdraw(uint16_t owner, const char* replacement);
// The texts of the owner's lines still waiting in the queue, oldest first.
std::vector<std::string> key_ring_owned_lines(uint16_t owner);
// The owner of the line whose Enter was taken from the queue last (0 for
// anyone's): whose command the engine runs now.
uint16_t key_ring_line_owner();

int32_t key_ring_pop();
int32_t key_ring_pop_more();
int32_t key_ring_pop_edit();
bool key_ring_nonempty();
// Places a command where the user types it; a final carriage return submits it.
void key_put_command(const char* text);

// The interface's input has ended (a pipe reached its end): reads that find
// the ring empty then return KEY_EOF instead of waiting.
constexpr int32_t KEY_EOF = 1000;
extern uint8_t key_input_closed;
