// The bytes as a web server's reply, read by the HTTP client from one end
// of a socket pair: the status line, the headers (CR, LF or CR LF line
// ends, the line limit) and the body by the length rules into a file.
// A reply that succeeds must have written exactly the bytes after its
// header, to the end or cut at the announced length, or, sent in chunks,
// only bytes of its chunks, in order; every code gets its message.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "fileio/http_client.h"
#include "harness.h"

namespace {

// Where the header ends, as the client splits lines: after the first empty
// line following the status line; npos when the reply ends first.
size_t header_end(const std::string& s)
{
    size_t p = 0;
    bool status_line = true;
    while (p < s.size()) {
        size_t e = p;
        while (e < s.size() && s[e] != '\r' && s[e] != '\n') ++e;
        if (e == s.size()) return std::string::npos;
        const bool empty = e == p;
        p = e + 1;
        if (s[e] == '\r' && p < s.size() && s[p] == '\n') ++p;
        if (empty && !status_line) return p;
        status_line = false;
    }
    return std::string::npos;
}

// Whether the header names a transfer coding (the client then reads the
// body in chunks or refuses it).
bool coded(const std::string& s, size_t header_size)
{
    std::string h = s.substr(0, header_size);
    for (char& ch : h) ch = static_cast<char>(tolower(static_cast<unsigned char>(ch)));
    for (size_t at = h.find("transfer-encoding:"); at != std::string::npos; at = h.find("transfer-encoding:", at + 1))
        if (at > 0 && (h[at - 1] == '\n' || h[at - 1] == '\r')) return true;
    return false;
}

// Whether body is made of bytes of s from at on, in their order.
bool pieces_of(const std::string& body, const std::string& s, size_t at)
{
    size_t k = 0;
    for (size_t i = at; i < s.size() && k < body.size(); ++i)
        if (s[i] == body[k]) ++k;
    return k == body.size();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_engine_start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // What one socket buffer holds, so that the whole reply is written
    // before it is read.
    if (size > 65536) return 0;
    fuzz_input input;
    int sv[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0) abort();
    const int buf = 1 << 18;
    setsockopt(sv[0], SOL_SOCKET, SO_SNDBUF, &buf, sizeof buf);
    setsockopt(sv[1], SOL_SOCKET, SO_RCVBUF, &buf, sizeof buf);
    size_t sent = 0;
    while (sent < size) {
        const ssize_t n = write(sv[0], data + sent, size - sent);
        if (n <= 0) abort();
        sent += static_cast<size_t>(n);
    }
    shutdown(sv[0], SHUT_WR);
    const int out = memfd_create("body", MFD_CLOEXEC);
    if (out < 0) abort();

    http_conn c;
    http_conn_init(&c);
    c.scheme = "http";
    c.host = "fz";
    c.path = "/x";
    c.sock = sv[1];
    c.out_fd = out;
    const int code = http_read_reply(&c);

    const off_t len = lseek(out, 0, SEEK_END);
    std::string body(static_cast<size_t>(len), 0);
    if (len > 0 && pread(out, body.data(), body.size(), 0) != len) abort();
    const std::string reply(reinterpret_cast<const char*>(data), size);
    const size_t head = header_end(reply);
    const bool chunked = head != std::string::npos && coded(reply, head);
    if (code == HTTP_OK && chunked) {
        if (!pieces_of(body, reply, head)) abort();
    } else if (code == HTTP_OK) {
        const size_t at = head;
        if (at == std::string::npos) abort();
        const size_t rest = size - at;
        if (body.size() > rest || reply.compare(at, body.size(), body) != 0) abort();
        // Either everything after the header, or the announced length.
        if (body.size() != rest && static_cast<int64_t>(body.size()) != c.content_length) abort();
    } else if (code == HTTP_SHORT && !chunked && !body.empty() &&
               c.content_length <= static_cast<int64_t>(body.size())) {
        abort();  // a body came short only of a length announced
    }
    if (http_err_rc(code, "http://fz/x", 0) == 0 && code != HTTP_OK) abort();
    close(out);
    close(sv[0]);
    close(sv[1]);
    return 0;
}
