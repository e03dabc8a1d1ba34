// Fields a NUL byte cut short. A value that holds no NUL byte (a number,
// a str#, a text cell) ends at its field's first one, and the rest of the
// field is dropped: every reader of text data counts each field so cut
// once, whatever the variable's type, keeps the line of the first, and
// says so in one note after the read.
#pragma once
#include <cstdint>

struct io_nul_cuts {
    int64_t fields = 0;
    int64_t first_line = 0;  // the earliest line of a cut field (0: not known)

    // One more field cut, on the given line (1-based; 0 when not known).
    // Lines may come in any order (parts read on threads): the earliest is
    // kept.
    void add(int64_t line = 0)
    {
        if (line > 0 && (first_line == 0 || line < first_line)) first_line = line;
        ++fields;
    }
    void merge(const io_nul_cuts& o)
    {
        if (o.first_line > 0 && (first_line == 0 || o.first_line < first_line)) first_line = o.first_line;
        fields += o.fields;
    }
};

// "(note: 1 field cut at a NUL byte, on line 3)", or "(note: 2 fields cut
// at a NUL byte, the first on line 3)"; nothing when no field was cut.
void io_nul_note(const io_nul_cuts& cuts);
