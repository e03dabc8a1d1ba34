#include "ui/line_editor.h"

#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <readline/history.h>
#include <readline/readline.h>

#include "core/settings.h"
#include "data/dataset.h"
#include "ui/history_file.h"

namespace {

struct editor_state {
    bool ready = false;      // readline set up
    bool active = false;     // a line is being typed
    void (*done)(const char*) = nullptr;
    bool loaded = false;     // the saved history was read
    std::string path;        // the history file
    std::vector<std::string> unsaved;
    std::string keys;        // typed, not yet taken by the editor
    size_t key_pos = 0;
} le;

// The editor takes its keys from what the front end read (so that an
// event-loop pass never waits on the terminal), one at a time, and is told
// that none are waiting, so it never reads past the key it acts on.
int next_key(FILE* in)
{
    if (le.key_pos < le.keys.size()) return static_cast<unsigned char>(le.keys[le.key_pos++]);
    return rl_getc(in);  // the rest of a key's sequence, still to come
}
int no_keys_waiting() { return 0; }

void le_write(const char* s)
{
    fflush(rl_outstream ? rl_outstream : stdout);
    for (size_t n = strlen(s); n > 0;) {
        ssize_t w = write(STDOUT_FILENO, s, n);
        if (w <= 0) return;
        s += w;
        n -= static_cast<size_t>(w);
    }
}

size_t history_bound() { return set_reventries > 0 ? static_cast<size_t>(set_reventries) : 5000; }

// The variables of the dataset in memory whose names begin with text.
char* variable_names(const char* text, int state)
{
    static uint32_t next;
    static size_t len;
    if (state == 0) {
        next = 0;
        len = strlen(text);
    }
    while (ds_nam && next < ds_K) {
        const char* name = ds_nam + static_cast<size_t>(next++) * DS_NAME_SIZE;
        if (strncmp(name, text, len) == 0) return strdup(name);
    }
    return nullptr;
}

// Variable names first (not inside a quoted text, where file names go);
// no variable fits: readline's own file-name completion.
char** complete(const char* text, int, int)
{
    if (rl_completion_quote_character == 0 && ds_K > 0) {
        char** names = rl_completion_matches(text, variable_names);
        if (names) {
            rl_attempted_completion_over = 1;
            return names;
        }
    }
    return nullptr;
}

void line_done(char* line)
{
    rl_callback_handler_remove();
    le.active = false;
    if (le.done) le.done(line);
    free(line);
}

void setup()
{
    if (le.ready) return;
    le.ready = true;
    // The engine's text is UTF-8; the editor must know it to move over
    // characters rather than bytes.
    if (!setlocale(LC_CTYPE, "") || strcmp(nl_langinfo(CODESET), "UTF-8") != 0) setlocale(LC_CTYPE, "C.UTF-8");
    rl_readline_name = "orvel";
    rl_catch_signals = 0;   // Ctrl-C is the front end's Break
    rl_catch_sigwinch = 0;
    rl_getc_function = next_key;
    rl_input_available_hook = no_keys_waiting;
    rl_initialize();
    // A pasted block runs line by line, as if typed.
    rl_variable_bind("enable-bracketed-paste", "off");
    rl_attempted_completion_function = complete;
    rl_completer_word_break_characters = " \t\n\"'`=<>;|&(),+-*^!";
    rl_completer_quote_characters = "\"";
    rl_filename_quote_characters = " \t";
    using_history();
}

}  // namespace

void le_start(const std::string& prompt, const std::string& text, void (*done)(const char* line))
{
    setup();
    le.done = done;
    stifle_history(static_cast<int>(history_bound()));
    using_history();  // recall starts from the newest line again
    le_write("\r\033[K");
    rl_callback_handler_install(prompt.c_str(), line_done);
    le.active = true;
    if (!text.empty()) {
        rl_insert_text(text.c_str());
        rl_redisplay();
    }
}

bool le_active() { return le.active; }

void le_add_keys(const char* bytes, size_t n) { le.keys.append(bytes, n); }

bool le_has_keys() { return le.key_pos < le.keys.size(); }

void le_read_keys()
{
    // Each call takes a key (or one the editor put back for itself); a few
    // calls in a row that take none of ours wait for the next pass.
    for (int idle = 0; le.active && (le_has_keys() || rl_pending_input || RL_ISSTATE(RL_STATE_INPUTPENDING));) {
        const size_t before = le.key_pos;
        rl_callback_read_char();
        idle = le.key_pos == before ? idle + 1 : 0;
        if (idle > 8) break;
    }
    if (!le_has_keys()) {
        le.keys.clear();
        le.key_pos = 0;
    }
}

std::string le_suspend()
{
    if (!le.active) return "";
    std::string text(rl_line_buffer ? rl_line_buffer : "");
    rl_callback_handler_remove();
    le.active = false;
    le_write("\r\033[K");
    return text;
}

void le_discard()
{
    le.keys.clear();
    le.key_pos = 0;
    if (!le.active) return;
    rl_point = rl_end;
    rl_redisplay();
    rl_free_line_state();
    rl_callback_sigcleanup();
    rl_callback_handler_remove();
    le.active = false;
    le_write("^C\n");
}

void le_resized()
{
    if (!le.ready) return;
    if (le.active) rl_resize_terminal();
    else rl_reset_screen_size();
}

void le_history_load(void (*add_to_ring)(const char* line))
{
    if (le.loaded) return;
    le.loaded = true;
    setup();
    le.path = history_file_path();
    for (const std::string& line : history_file_read(le.path, history_bound())) {
        add_history(line.c_str());
        if (add_to_ring) add_to_ring(line.c_str());
    }
}

void le_history_add(const char* line)
{
    if (!le.loaded || !line || !*line) return;
    stifle_history(static_cast<int>(history_bound()));
    add_history(line);
    // Saved at once, so that a session that ends without exit (a closed
    // terminal) keeps what was typed.
    le.unsaved.emplace_back(line);
    if (history_file_add(le.path, le.unsaved, history_bound()) == 0) le.unsaved.clear();
}

void le_shutdown()
{
    if (le.active) {
        rl_callback_handler_remove();
        le.active = false;
        le_write("\n");
    }
    if (le.loaded && !le.unsaved.empty() && history_file_add(le.path, le.unsaved, history_bound()) == 0)
        le.unsaved.clear();
}
