// The search index: plain-text key files of records (entry, title, help
// topic, author, class, keywords and a description), searched for words.
#pragma once
#include <cstdint>

struct io_bfile;

constexpr int HELP_WORDS_MAX = 20;
constexpr int HELP_KEY_LINE_MAX = 383;  // characters of a key-file line after tab expansion

// The parsed words of a text; the words point into the (modified) text.
struct help_word_list {
    int count = 0;
    uint16_t minlen[HELP_WORDS_MAX] = {};
    const char* word[HELP_WORDS_MAX] = {};
};

enum help_search_mode : int { HELP_SEARCH_AUTHOR = 1, HELP_SEARCH_ENTRY = 2, HELP_SEARCH_KEYWORDS = 3 };

struct help_search_req {
    char text[400] = "";  // the search text; words point into it
    help_word_list words;
    bool matched[HELP_WORDS_MAX] = {};
    int64_t matches = 0;  // records printed
    int64_t entries = 0;  // entries seen
    int mode = HELP_SEARCH_KEYWORDS;
    char cls[35] = "";    // class filter; empty for none
    bool any = false;     // or: one matched word suffices
    bool exact = false;
    bool detail = true;
    bool historical = false;
    bool separate = true;
};

struct help_key_record {
    char entry[79] = "";
    char title[79] = "";
    char topic[79] = "";
    char author[79] = "";
    char cls[79] = "";
    bool any = false;  // some directive was read
};

struct help_key_reader {
    io_bfile* f = nullptr;
    const char* name = "";
    int32_t pos = 0, len = 0;
    char last_end = 0;
    bool eof = false;
    int64_t line_no = 0;
    char block[4096];
};

// Parses text (changed in place) into words; keyword lines keep hyphens
// so that the part before the last one becomes the word's minimum length.
void help_search_words(char* text, help_word_list& list, bool keyword);
// Marks the search words that some word of the record's list matches.
void help_search_mark(help_search_req& req, const help_word_list& record);
// Whether the record's class passes the request's filter.
bool help_search_class_ok(const help_search_req& req, const help_key_record& rec);
// Reads one line (tabs expanded) into dst (HELP_KEY_LINE_MAX + 1 bytes):
// 0, -1 at the end of the file, or 611 after the too-long message.
int32_t help_key_read_line(help_key_reader& r, char* dst);
// Display width of key-file markup.
int help_key_text_width(const char* text);
// Searches one key file: 0, the break code 1, or an error code.
int32_t help_search_keyfile(help_search_req& req, const char* path);
// Parses the search text into the request's words.
void help_search_begin(help_search_req& req, const char* text);
