// A read-only file read in large blocks, one byte at a time, for the text
// readers of infile and infix. Bytes come back as 0..255 and the end as -1,
// so that every byte value reads as data; one byte can be pushed back.
// Break, looked for before each block and while a read waits for bytes
// (a FIFO whose writer writes nothing), ends the bytes as the file's end
// does (the readers then see break_flag, or broken).
#pragma once
#include <cstdint>
#include <memory>

struct io_byte_source {
    static constexpr int32_t BLOCK = 256 * 1024;
    int fd = -1;
    int32_t pos = 0, fill = 0;
    bool at_end = false;
    bool failed = false;  // a read error ended the file early
    bool broken = false;  // a Break ended it
    int32_t pushed = -2;  // a byte given back, or none (-2)
    std::unique_ptr<unsigned char[]> buf{new unsigned char[BLOCK]};

    io_byte_source() = default;
    io_byte_source(const io_byte_source&) = delete;
    io_byte_source& operator=(const io_byte_source&) = delete;
    ~io_byte_source();

    // Opens the file (the door prints its message on failure): 0 or the code.
    int32_t open(const char* path);
    // Reads from an open descriptor, which the source closes when it goes.
    void adopt(int descriptor);
    void close();

    int get()
    {
        if (pushed != -2) {
            const int c = pushed;
            pushed = -2;
            return c;
        }
        if (pos < fill) return buf[pos++];
        return refill();
    }
    void unget(int c) { pushed = c; }
    // The bytes buffered from the current position on (none while a byte is
    // pushed back); more() reads the next block when they are used up.
    const unsigned char* cur() const { return buf.get() + pos; }
    int32_t avail() const { return pushed == -2 ? fill - pos : 0; }
    void skip(int32_t n) { pos += n; }
    bool more();

private:
    int refill();
};
