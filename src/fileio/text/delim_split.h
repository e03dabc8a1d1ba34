// The splitter of delimited text under the options of an import: the
// delimiters (characters, or one string taken whole), runs of them
// collapsed, how quotes bind and whether they are stripped, the row that
// holds the names (or a decision from the data), the rows and columns
// kept and the columns forced to text or numbers. It cuts text already in
// UTF-8 into a table of cells, which io_insheet_table (insheet.h) types,
// names and stores as insheet does its own fields; the import dialog's
// preview reads the same table, so it shows what the import makes.
//
// The rules: a quote opens a field only at its first byte; two quotes in a
// quoted field stand for one; a line end in quotes is part of the field as
// written (bound loosely or strictly, as peers' readers keep it); without
// binding quotes are ordinary characters.
// Lines that hold nothing are no records, and fields not in quotes lose
// their blanks at both ends. Without a row of names given, the first row
// names the columns when it holds no number, some text, and a later row of
// the first 51 holds a number under one of its headings.
//
// A long text is split in parts on the threads, each from a line end to a
// later one; a part that turns out to start inside a record (a line end in
// quotes) is read again from where the part before it ended, so the table
// is the one a single reading gives, whatever the parts and threads.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// Memory of 2 MB or more in huge pages where the system gives them: fresh
// memory costs a fault per page when first written. io_big_free takes what
// io_big_alloc gave, of the same size.
void* io_big_alloc(size_t bytes);
void io_big_free(void* p, size_t bytes);
constexpr size_t IO_BIG_BYTES = size_t{2} << 20;

// Room for values that are each written once: a resize leaves them unset
// rather than clearing them first, and a large one is in huge pages.
template <class T>
struct io_uninit_alloc : std::allocator<T> {
    using value_type = T;
    template <class U>
    struct rebind {
        using other = io_uninit_alloc<U>;
    };
    io_uninit_alloc() = default;
    template <class U>
    io_uninit_alloc(const io_uninit_alloc<U>&) noexcept
    {
    }
    T* allocate(size_t n)
    {
        if (n * sizeof(T) < IO_BIG_BYTES) return std::allocator<T>::allocate(n);
        void* p = io_big_alloc(n * sizeof(T));
        if (!p) throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, size_t n)
    {
        if (n * sizeof(T) < IO_BIG_BYTES)
            std::allocator<T>::deallocate(p, n);
        else
            io_big_free(p, n * sizeof(T));
    }
    template <class U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>)
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... A>
    void construct(U* p, A&&... a)
    {
        ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
    }
};
template <class T>
using io_uninit_vector = std::vector<T, io_uninit_alloc<T>>;

// Room for bytes of which only those written take memory (in huge pages
// where the system gives them): a table's cells leave room between the
// runs of records read apart, and what is indexed by cell does the same.
class io_room {
public:
    io_room() = default;
    io_room(const io_room&) = delete;
    io_room& operator=(const io_room&) = delete;
    io_room(io_room&& o) noexcept { *this = std::move(o); }
    io_room& operator=(io_room&& o) noexcept
    {
        std::swap(map_, o.map_);
        std::swap(len_, o.len_);
        std::swap(data_, o.data_);
        return *this;
    }
    ~io_room();
    // Room for this many bytes, unset: false when the system refuses it.
    bool make(size_t bytes);
    void* data() const { return data_; }

private:
    void* map_ = nullptr;
    size_t len_ = 0;
    void* data_ = nullptr;
};

template <class T>
class io_room_array {
public:
    bool make(size_t n)
    {
        if (!room_.make(n * sizeof(T))) return false;
        n_ = n;
        return true;
    }
    T* data() const { return static_cast<T*>(room_.data()); }
    T& operator[](size_t k) { return data()[k]; }
    const T& operator[](size_t k) const { return data()[k]; }
    size_t size() const { return n_; }

private:
    io_room room_;
    size_t n_ = 0;
};

// The cells of the records a part of a long text holds as its reading
// left them: record r's cells are first[r] to first[r + 1] - 1, cell k's
// bytes text[ends[k - 1], ends[k]).
struct io_delim_cells {
    const char* text = nullptr;
    const size_t* ends = nullptr;
    const size_t* first = nullptr;
    const uint8_t* unquoted = nullptr;  // beside ends, under io_delim_opts::mark_unquoted
    size_t records = 0;
    bool nul = true;  // a cell may hold a NUL byte
};

// Work on the parts of a text done as each is read, on the thread that
// read it while its cells are at hand: begin once before any part, told
// how many slots the table's cells take and how many parts there are
// (false: no room for the work, and the split fails), then part for each
// part read whole. The table's runs say which part's work stands for
// which of its records.
struct io_delim_visit {
    void* ctx = nullptr;
    bool (*begin)(void* ctx, size_t slots, size_t parts) = nullptr;
    void (*part)(void* ctx, size_t k, const io_delim_cells& cells) = nullptr;
};

enum class io_bind : uint8_t { loose, strict, none };
enum class io_strip : uint8_t { automatic, yes, no };

struct io_delim_opts {
    std::vector<std::string> delims;  // each one delimiter (empty: decided from the text)
    bool collapse = false;            // a run of delimiters is one
    io_bind bind = io_bind::loose;
    io_strip strip = io_strip::automatic;
    int32_t names_row = -1;           // -1 decided from the data, 0 none, else the row
    int64_t row0 = -1, row1 = -1;     // the rows kept (-1: from the first, to the last)
    int32_t col0 = -1, col1 = -1;     // the columns kept (-1 likewise)
    std::vector<int32_t> string_cols, numeric_cols;  // 1-based, among the columns kept
    int32_t maxvar = 5000;            // a record of this many fields kept is refused
    size_t part_bytes = 0;            // the parts read at once (0: from the text's size)
    bool mark_unquoted = false;       // each cell kept says whether its field was in quotes
    io_delim_visit visit;             // work done on each part as it is read (none when begin is null)
};

// The kinds of the columns kept that the options force (see io_delim_table):
// text over numbers.
std::vector<uint8_t> io_delim_kinds(const io_delim_opts& o);

// A run of a table's records, from record0 on: when part is not SIZE_MAX
// they are exactly the records that part's visit saw, as they stand.
struct io_delim_run {
    size_t record0 = 0, records = 0;
    size_t part = SIZE_MAX;
};

// The records kept: record r's fields are the cells first[r] to
// first[r] + width(r) - 1, cell k's bytes text[ends[k - 1], ends[k]) (the
// runs of records read apart leave unused cells and bytes between them,
// and the cell before each run's first holds where its bytes start). When
// names is set the first record is the row of names. kinds[c] is 1 for a
// column forced to text, 2 for one forced to numbers (whose cells not
// numbers are emptied already), 0 otherwise. What is kept of each cell
// (a value, say) can be held in an array of slots() indexed like ends.
struct io_delim_table {
    io_uninit_vector<char> text;
    io_room_array<size_t> ends;
    // Beside ends, under io_delim_opts::mark_unquoted (else empty): 1 for a
    // cell whose field was not in quotes.
    io_room_array<uint8_t> unquoted;
    io_uninit_vector<size_t> first;
    io_uninit_vector<uint32_t> widths;
    bool names = false;
    bool names_auto = false;  // names was decided from the data
    bool row_end = false;     // the last row of the range was read before the text ended
    // The row of names was one field short of every record after it, the
    // columns chosen from the second on: its fields name the columns one
    // to the right of their own.
    bool heads_shifted = false;
    bool nul = true;          // a cell may hold a NUL byte
    // The first record past the row of names with a NUL byte in a cell,
    // and the line of the text it starts on (SIZE_MAX and 0: none).
    size_t nul_record = SIZE_MAX;
    int64_t nul_line = 0;
    std::vector<uint8_t> kinds;
    int64_t not_numbers = 0;    // the cells of columns forced to numbers emptied for holding none
    std::vector<int64_t> rows;  // each record's number among the file's records (empty: 1, 2, ...)
    std::vector<io_delim_run> runs;  // the records in runs, in order

    size_t records() const { return widths.size(); }
    size_t slots() const { return ends.size(); }
    int64_t row_of(size_t r) const { return rows.empty() ? static_cast<int64_t>(r) + 1 : rows[r]; }
    size_t width(size_t r) const { return widths[r]; }
    const char* cell(size_t k, size_t* len) const
    {
        const size_t a = ends[k - 1];
        *len = ends[k] - a;
        return text.data() + a;
    }
};

// A failure of the split: the message and its return code.
struct io_delim_error {
    std::string message;
    int32_t rc = 0;
};

// The delimiter an automatic choice takes: the most frequent of tab, comma,
// semicolon and bar outside quotes in the first line (of the first 32,768
// bytes); comma on a tie.
std::string io_delim_detect(const char* text, size_t n);

// Splits text (UTF-8, no byte-order mark) into *out. 0, or the code with
// err filled: 198 for a quote never closed, a row of names past the data
// or no column in the range, 103 for a record of too many fields, 909 when
// the system gives no room for the cells, 1 (no message) at Break. Nothing
// printed.
int32_t io_delim_split(const char* text, size_t n, const io_delim_opts& opts, io_delim_table* out,
                       io_delim_error* err);

// Whether a field is a number, a missing value or empty: what a column
// forced to numbers keeps, and what the decision on names counts as a
// number when it is not empty.
bool io_delim_is_number(const char* s, size_t n);
