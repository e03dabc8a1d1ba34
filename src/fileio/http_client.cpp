/*
 * Fetches a URL over a plain IPv4 socket with an HTTP/1.0 GET and writes the body to the
 * descriptor in the connection record. The caller initialises the record, has the URL parsed into
 * it, and calls http_get, which looks up and connects to the host or proxy, sends the request line
 * by line and reads the reply. Every step gives 0 or a code that travels up unchanged, and
 * http_err_rc turns it into a return code and message. The redirect target, the open status line
 * and the last host looked up are kept at file level between calls, so transfers share them.
 */
#include "fileio/http_client.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/file_door.h"
#include "core/output.h"
#include "core/settings.h"

namespace {

// Written by http_read_reply or http_set_redirect_target and read by http_err_rc when it reports a
// 301 or 302; it must therefore still hold the location of the transfer being reported.
std::string redirect_target;

// Set while a status text was shown without its line end, so that the
// clearing ends the line.
bool status_line_open = false;

// The trace of the network calls, for finding why a transfer fails: with
// debug on, at the error level as plain text.
__attribute__((format(printf, 1, 2))) void trace(const char* fmt, ...)
{
    // Leaves before any formatting, so tracing costs little when debug is off. The arguments at
    // the call are still evaluated, and a line longer than the buffer is cut by vsnprintf.
    if (!set_debug) return;
    char line[2400];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(line, sizeof line, fmt, ap);
    va_end(ap);
    out_level_scope lv(OUT_ERROR);
    out_text(line);
}

// Gives a pointer the integer type that the %lx of the trace formats expects.
unsigned long addr_of(const void* p) { return reinterpret_cast<uintptr_t>(p); }

// Ends the status text of a transfer; a text shown without its line end
// gets it now.
void status_done()
{
    // The flag is still set here when a transfer left http_read_reply early, for example on a
    // Break or a failed write after "Percent complete" was shown.
    if (status_line_open) out_status_clear();
    else out_status_msg(nullptr);
    status_line_open = false;
}

double seconds_since(std::chrono::steady_clock::time_point t0)
{
    // The steady clock is used so that a change of the system time neither shortens nor stretches
    // a timeout.
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

std::string base64(const std::string& in)
{
    // Each three bytes become one 24-bit number that is cut into four 6-bit digits: "a:b" is
    // 0x613A62, digits 24, 19, 41 and 34, which gives "YTpi".
    static const char* A = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < in.size(); i += 3) {
        // The uint8_t casts matter: a byte above 127 in a signed char would otherwise spread its
        // sign bits over the digits of its neighbours.
        const uint32_t v = (uint8_t(in[i]) << 16) | (uint8_t(in[i + 1]) << 8) | uint8_t(in[i + 2]);
        out += A[v >> 18], out += A[(v >> 12) & 63], out += A[(v >> 6) & 63], out += A[v & 63];
    }
    // One byte left over gives two digits and "==", two give three digits and "="; an input whose
    // length is a multiple of three, or is zero, needs no padding.
    if (i + 1 == in.size()) {
        const uint32_t v = uint8_t(in[i]) << 16;
        out += A[v >> 18], out += A[(v >> 12) & 63], out += "==";
    } else if (i + 2 == in.size()) {
        const uint32_t v = (uint8_t(in[i]) << 16) | (uint8_t(in[i + 1]) << 8);
        out += A[v >> 18], out += A[(v >> 12) & 63], out += A[(v >> 6) & 63], out += '=';
    }
    return out;
}

std::string user_agent()
{
    struct utsname u {};
    int a = 0, b = 0, c = 0;
    const char* machine = "NA";
    if (uname(&u) == 0) {
        // Reads the leading numbers of the kernel release, so "5.4.0-x" gives 5, 4 and 0. Parts
        // that are not there keep their 0, and when uname fails the machine stays "NA".
        sscanf(u.release, "%d.%d.%d", &a, &b, &c);
        machine = u.machine;
    }
    char line[512];
    snprintf(line, sizeof line, "User-Agent: Orvel %d.%d (%s%s.%d.%d.%s) on %s (%s %s %d.%d.%d)\r\n", 14, 2, "2", "4",
             14, 2, "431", "Linux 64-bit", machine, "NA", a, b, c);
    return line;
}

// Waits until the socket is ready for events: 0 ready, else a code. limit
// in seconds from t0. With traced, each poll is shown in the trace.
int wait_for(int sock, short events, std::chrono::steady_clock::time_point t0, int limit, bool traced = false)
{
    for (;;) {
        pollfd p{sock, events, 0};
        // Ten milliseconds for each poll: short slices let events be handled and a Break be
        // noticed while the socket stays silent.
        int timeout = 10;
        const int r = poll(&p, 1, timeout);
        // Saved before the trace and the event polling, either of which may change errno.
        const int e = errno;
        if (traced)
            trace("select(%d,0x%lx,0x%lx,0x%lx,0x%lx) = %d\n", sock + 1, events & POLLIN ? addr_of(&p) : 0UL,
                  events & POLLOUT ? addr_of(&p) : 0UL, 0UL, addr_of(&timeout), r);
        // poll also returns a positive count for a socket in error or hung up, so "ready" does not
        // mean healthy; the caller's next call on the socket has to find the failure.
        if (r > 0) return 0;
        if (r < 0 && e != EINTR) {
            if (traced) {
                if (r == -1) trace("select: SOCKET_ERROR: %d\n", e);
                else trace("select: unknown error: %d\n", r);
            }
            // Negative stands for a failed poll, while a Break or timeout is a positive code.
            // Callers depend on the sign: they replace the negative by their own code and pass a
            // positive one on.
            return -1;
        }
        // Reached when a slice ran out or a signal interrupted it. A Break is tested before the
        // limit, so it wins when both apply.
        util_poll_events();
        if (break_flag) return HTTP_BREAK;
        if (seconds_since(t0) >= limit) return HTTP_TIMEOUT;
    }
}

struct socket_closer {
    // A reference to the record's own field, so the destructor sees a descriptor stored after this
    // object was made and leaves -1 behind in the record.
    int& fd;
    ~socket_closer()
    {
        if (fd >= 0) close(fd);
        fd = -1;
    }
};

// The last host looked up and its address, taken again for up to 20 more
// transfers (a package's files come from one site) before it is looked up
// anew.
struct host_cache {
    std::string name;
    sockaddr_in addr{};
    int reuse = 0;
    bool valid = false;
};
// Keyed by the name that is connected to, which is the proxy's when a proxy is in use.
host_cache last_host;

int connect_to(http_conn* c, const std::string& host, int port, bool proxy, bool report)
{
    // Returns 0 once connected, else a code. A socket made here is not closed on the error paths:
    // it stays in c->sock for the socket_closer of http_get.
    sockaddr_in addr{};
    if (last_host.valid && last_host.name == host && last_host.reuse < 21) {
        addr = last_host.addr;
        ++last_host.reuse;
    } else {
        addrinfo hints{};
        // Asking for IPv4 stream addresses only is what allows the first result to be copied into
        // a sockaddr_in below.
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* res = nullptr;
        const int found = getaddrinfo(host.c_str(), nullptr, &hints, &res);
        if (found != 0 || !res) {
            const int e = errno;
            trace("gethostbyname: error %d\n", found == EAI_SYSTEM ? e : found);
            // A failed lookup also drops the earlier entry, so the next transfer starts with a
            // fresh lookup.
            last_host = host_cache{};
            out_status_msg(nullptr);
            return proxy ? HTTP_NO_PROXY : HTTP_NO_HOST;
        }
        memcpy(&addr, res->ai_addr, sizeof addr);
        freeaddrinfo(res);
        last_host.name = host;
        last_host.addr = addr;
        last_host.reuse = 0;
        last_host.valid = true;
    }
    // The port is set after both branches and is never taken from the cache, so a cached host can
    // be reached on another port.
    addr.sin_port = htons(static_cast<uint16_t>(port));
    // Taken before the socket is made and after the lookup: set_timeout1 covers the connection,
    // but not the time spent resolving the name.
    const auto t0 = std::chrono::steady_clock::now();
    out_status_msg("opening connection (local)...");
    c->sock = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Kept at once, since the trace that follows may change errno before it is tested or printed.
    int e = errno;
    trace("socket(%d,%d,%d) = %d\n", AF_INET, SOCK_STREAM, 0, c->sock);
    if (c->sock < 0) {
        if (report) {
            out_level_scope lv(OUT_ERROR);
            out_textf("socket: SOCKET_ERROR: %d\n", e);
        }
        return HTTP_NO_SOCKET;
    }
    const int flags = fcntl(c->sock, F_GETFL, 0);
    if (flags < 0) {
        trace("could not get socket control flags\n");
        return HTTP_NONBLOCK;
    }
    // Without the nonblocking mode connect, send and recv could block inside the system, where
    // neither a Break nor the timeouts of wait_for would be seen.
    if (fcntl(c->sock, F_SETFL, flags | O_NONBLOCK) < 0) {
        trace("could not set socket nonblocking\n");
        return HTTP_NONBLOCK;
    }
    const int failed = proxy ? HTTP_PROXY_CONNECT : HTTP_CONNECT;
    out_status_msg("contacting host...");
    const int r = connect(c->sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    e = errno;
    trace("connect(%d,0x%lx,%d) = %d\n", c->sock, addr_of(&addr), static_cast<int>(sizeof addr), r);
    if (r == 0) return 0;
    // EINPROGRESS is the normal answer of a nonblocking connect; any other error is final.
    if (e != EINPROGRESS) {
        trace("connect: SOCKET_ERROR: %d\n", e);
        return failed;
    }
    const int w = wait_for(c->sock, POLLOUT, t0, set_timeout1, true);
    if (w > 0) return w;
    if (w < 0) return failed;
    int err = 0;
    socklen_t len = sizeof err;
    // A socket becomes writable when the connection fails as well as when it succeeds, so SO_ERROR
    // has to be asked for the outcome.
    const int q = getsockopt(c->sock, SOL_SOCKET, SO_ERROR, &err, &len);
    e = errno;
    trace("getsockopt(%d,%d,%d,0x%lx,0x%lx) = %d\n", c->sock, SOL_SOCKET, SO_ERROR, addr_of(&err), addr_of(&len), q);
    if (q != 0) {
        trace("getsockopt: SOCKET_ERROR: %d\n", e);
        return failed;
    }
    if (err != 0) {
        trace("select: SOCKET_ERROR: %d\n", err);
        return failed;
    }
    return 0;
}

int send_all(int sock, const std::string& text, bool proxy)
{
    // One start time for the whole text: set_timeout2 limits the sending of all of it, not each
    // wait.
    const auto t0 = std::chrono::steady_clock::now();
    size_t done = 0;
    int code = 0;
    while (done < text.size()) {
        // send may take only part of the text, so the loop goes on from done. MSG_NOSIGNAL turns a
        // closed connection into an error instead of a SIGPIPE that could end the process.
        const ssize_t n = send(sock, text.data() + done, text.size() - done, MSG_NOSIGNAL);
        const int e = errno;
        trace("send(%d,0x%lx,%d,%x) = %d\n", sock, addr_of(text.data() + done), static_cast<int>(text.size() - done),
              static_cast<unsigned>(MSG_NOSIGNAL), static_cast<int>(n));
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && (e == EAGAIN || e == EWOULDBLOCK || e == EINTR)) {
            const int w = wait_for(sock, POLLOUT, t0, set_timeout2);
            if (w == 0) continue;
            // Only a Break or timeout is kept as the code; when the poll itself failed, code stays
            // 0 and the general send failure is returned below.
            if (w > 0) code = w;
        }
        if (n < 0 && !code) trace("send: SOCKET_ERROR: %d\n", e);
        break;
    }
    if (done == text.size()) return 0;
    trace("send failed with %d\n", static_cast<int>(done));
    // The proxy flag selects the code, so that http_err_rc can tell a failed proxy from a failed
    // server.
    return code ? code : proxy ? HTTP_PROXY_SEND : HTTP_SEND;
}

// The request's lines in the order they are sent; the credentials line is
// kept out of the trace.
struct request_line {
    std::string text;
    bool secret = false;
};

// The one place where the request is composed: send_request sends these lines and
// http_request_text joins them, so the two cannot differ. The proxy settings are read anew at each
// call.
std::vector<request_line> request_lines(const http_conn* c)
{
    const bool proxy = set_httpproxy;
    std::vector<request_line> t;
    // A proxy needs the full address, since it has to find the server itself; a server reached
    // directly gets the path alone.
    if (proxy)
        t.push_back({"GET http://" + c->host + ":" + std::to_string(c->port) + c->path + " HTTP/1.0\r\n"});
    else
        t.push_back({"GET " + c->path + " HTTP/1.0\r\n"});
    if (proxy && set_httpproxyauth)
        t.push_back(
            {"Proxy-Authorization: Basic " + base64(std::string(set_httpproxyuser) + ":" + set_httpproxypw) + "\r\n",
             true});
    t.push_back({proxy ? "Proxy-Connection: Keep-Alive\r\n" : "Connection: Keep-Alive\r\n"});
    t.push_back({user_agent()});
    // A server on another port than http's own tells its sites apart by
    // the port too: it goes into Host whenever it is not 80.
    t.push_back({set_httpsendport || c->port != 80 ? "Host: " + c->host + ":" + std::to_string(c->port) + "\r\n"
                                                   : "Host: " + c->host + "\r\n"});
    t.push_back({"Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*\r\n"});
    // The blank line ends the header and has to stay last: a server waits for it before it
    // replies.
    t.push_back({"\r\n"});
    return t;
}

// Each line goes out with its own send.
int send_request(const http_conn* c, bool proxy)
{
    out_status_msg("requesting link...");
    int n = 0;
    for (const request_line& l : request_lines(c)) {
        // For the secret line the trace shows only a marker, and the numbering of the other lines
        // does not count it.
        if (l.secret) {
            trace("send proxyauth:\n");
        } else {
            std::string shown = l.text;
            if (shown.size() >= 2) shown.erase(shown.size() - 2, 1);  // the CR of its CR LF
            trace("send %d: %s", ++n, shown.c_str());
        }
        if (int rc = send_all(c->sock, l.text, proxy)) return rc;
    }
    trace("sends complete.\n");
    return 0;
}

// The socket's bytes through a buffer; each wait limited by timeout2.
struct reader {
    int sock;
    // Header lines come out of the first bytes; the body is then moved in
    // blocks of this size straight to the file.
    char buf[65536];
    // The unread bytes are buf[pos, n). A refill overwrites the buffer from its start, so it may
    // be called only once pos has reached n.
    int pos = 0, n = 0;
    // Refills: >0 bytes, 0 end, else -code.
    int fill()
    {
        // The time starts anew at each refill, so a long transfer may go on for any time as long
        // as no single wait reaches set_timeout2.
        const auto t0 = std::chrono::steady_clock::now();
        for (;;) {
            const ssize_t r = recv(sock, buf, sizeof buf, 0);
            if (r >= 0) {
                pos = 0;
                n = static_cast<int>(r);
                return n;
            }
            if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
                trace("read: SOCKET_ERROR: %d\n", errno);
                // Codes are returned negated because a positive result is a byte count; callers
                // turn the sign back.
                return -HTTP_READ;
            }
            const int w = wait_for(sock, POLLIN, t0, set_timeout2);
            if (w > 0) return -w;
            if (w < 0) return -HTTP_READ;
        }
    }
    // One header line, its end made a single LF: 0 or a code (6 at the end).
    int line(std::string* out)
    {
        out->clear();
        for (;;) {
            if (pos >= n) {
                const int r = fill();
                if (r < 0) return -r;
                if (r == 0) return HTTP_SHORT;
            }
            const char ch = buf[pos++];
            if (ch == '\r') {
                // The CR may be the last byte in the buffer, with its LF still to come. Without
                // this refill the LF would be taken as an empty line and end the header too early.
                // If the stream ends here, the line still counts as complete.
                if (pos >= n) {
                    const int r = fill();
                    if (r < 0) return -r;
                }
                if (pos < n && buf[pos] == '\n') ++pos;
                *out += '\n';
                return 0;
            }
            *out += ch;
            // A bare LF ends a line too, and it is already in the text, so every line returned
            // with 0 ends in exactly one LF.
            if (ch == '\n') return 0;
            // A line holds at most 2,046 characters with its line end.
            if (out->size() >= 2046) return HTTP_LONG_LINE;
        }
    }
};

// A chunk's size line: hex digits, then blanks, extensions after ";" or
// the line end. -1 when it is none.
int64_t chunk_size(const std::string& line)
{
    size_t k = 0;
    // The line "1a;x" gives 1, then 1 * 16 + 10 = 26, and the extension after the semicolon is
    // ignored. Fifteen digits are 60 bits, so the sum cannot overflow.
    int64_t size = 0;
    while (k < line.size() && isxdigit(static_cast<unsigned char>(line[k]))) {
        // Fifteen hex digits are far past any file; more are damage.
        if (k == 15) return -1;
        const char ch = static_cast<char>(tolower(static_cast<unsigned char>(line[k])));
        size = size * 16 + (isdigit(static_cast<unsigned char>(ch)) ? ch - '0' : ch - 'a' + 10);
        ++k;
    }
    // No digit at all is damage and must not pass as 0, which would look like the last chunk and
    // end the body early.
    if (k == 0) return -1;
    while (k < line.size() && (line[k] == ' ' || line[k] == '\t')) ++k;
    if (k < line.size() && line[k] != ';' && line[k] != '\n') return -1;
    return size;
}

// A body sent in chunks: each size line, its bytes and their line end,
// until the chunk of size 0 and the trailer lines after it. Only the
// chunks' bytes reach the file; damaged framing, or a reply that ends
// inside a chunk or before the last one, is an error.
int copy_chunked(reader& r, int out_fd)
{
    std::string line;
    for (;;) {
        if (int rc = r.line(&line)) return rc;
        const int64_t size = chunk_size(line);
        if (size < 0) return HTTP_BAD_CHUNK;
        if (size == 0) break;
        for (int64_t left = size; left > 0;) {
            // Bytes left in the buffer by the size line are used first; the socket is read only
            // when they run out.
            if (r.pos >= r.n) {
                const int k = r.fill();
                if (k < 0) return -k;
                if (k == 0) return HTTP_SHORT;
                util_poll_tick();
                if (break_flag) return HTTP_BREAK;
            }
            // A refill may hold the end of this chunk and the start of the next size line, so no
            // more than left is taken and the rest stays in the buffer.
            const int m = static_cast<int>(std::min<int64_t>(left, r.n - r.pos));
            if (file_write_sticky(out_fd, r.buf + r.pos, m)) return HTTP_WRITE;
            r.pos += m;
            left -= m;
        }
        if (int rc = r.line(&line)) return rc;
        // After its bytes a chunk must have an empty line, which line() gives as a single LF;
        // anything else means the size did not match the data.
        if (line != "\n") return HTTP_BAD_CHUNK;
    }
    // The trailer: header lines up to a blank one. A reply that ends
    // after its last chunk has lost nothing of the body.
    for (;;) {
        const int rc = r.line(&line);
        if (rc == HTTP_SHORT) return 0;
        if (rc) return rc;
        if (line == "\n") return 0;
    }
}

int get(http_conn* c, bool report)
{
    out_status_msg("looking up host...");
    const bool proxy = set_httpproxy;
    std::string target = c->host;
    int port = c->port;
    if (proxy) {
        // Checked before any connection is tried: a proxy that is switched on but has no host is
        // an error, not a reason to go to the server directly.
        if (!set_httpproxyhost[0]) return HTTP_NO_PROXY;
        target = set_httpproxyhost;
        port = set_httpproxyport;
    }
    // The host and port here are those of the next hop; the request lines still name the server
    // from the record.
    if (int rc = connect_to(c, target, port, proxy, report || set_debug)) return rc;
    if (int rc = send_request(c, proxy)) return rc;
    return http_read_reply(c);
}

}  // namespace

int http_read_reply(http_conn* c)
{
    file_write_sticky_reset();
    // One reader serves the header and the body. The refill that completes the header usually
    // holds the first body bytes too, and a second reader would lose them.
    reader r;
    r.sock = c->sock;
    std::string line;
    out_status_msg("receiving...");
    auto next_line = [&]() {
        const int rc = r.line(&line);
        if (rc) trace("readline returned %d\n", rc);
        return rc;
    };
    if (int rc = next_line()) return rc;
    trace("received: %s", line.c_str());
    // "HTTP/1.0 200 OK" has its first blank at index 8 and its digits at 9 to 11, so the code is
    // read from there. A first line without a blank keeps this 200.
    int status = 200;
    const size_t blank = line.find(' ');
    if (blank != std::string::npos) {
        size_t e = blank + 1;
        while (e < line.size() && isdigit(static_cast<unsigned char>(line[e]))) ++e;
        const size_t digits = e - blank - 1;
        if (e < line.size() && line[e] == ' ' && digits <= 4) {
            if (digits == 0) return HTTP_BAD_STATUS;
            status = atoi(line.c_str() + blank + 1);
        }
    }
    // Replies are grouped: 503 becomes 500 and 403 becomes 400. The tests for 404 and 401 have to
    // come before the range that contains them.
    if (status >= 500 && status <= 599) return 500;
    if (status == 404) return 404;
    if (status == 401) return 401;
    if (status >= 400 && status <= 499) return 400;
    const bool redirect = status == 301 || status == 302;
    int64_t length = -1;  // -1 unknown
    bool chunked = false, other_coding = false;
    for (;;) {
        if (int rc = next_line()) return rc;
        // Header lines that are already in the buffer involve no wait, so a Break has to be looked
        // for here as well.
        if (break_flag) return HTTP_BREAK;
        if (line.empty() || line[0] == '\n' || line[0] == '\r') break;
        // Header names may come in any case; in lower case they can be compared with the fixed
        // names below.
        for (char& ch : line) ch = static_cast<char>(tolower(static_cast<unsigned char>(ch)));
        trace("received: %s", line.c_str());
        if (redirect) {
            if (line.compare(0, 10, "location: ") == 0) {
                std::string t = line.substr(10);
                while (!t.empty() && (t.back() == '\n' || t.back() == '\r')) t.pop_back();
                redirect_target = t;
                return status;
            }
        } else if (line.compare(0, 18, "transfer-encoding:") == 0) {
            // Codings in the order applied: the body is read only when
            // chunked is the one coding besides identity.
            std::string v = line.substr(18);
            // For "gzip, chunked" both flags get set and the reply is refused below; "identity,
            // chunked" sets only chunked. At the last item comma is v.size(), so at passes the end
            // and the loop stops.
            for (size_t at = 0; at <= v.size();) {
                size_t comma = v.find(',', at);
                if (comma == std::string::npos) comma = v.size();
                std::string t = v.substr(at, comma - at);
                const size_t b = t.find_first_not_of(" \t\r\n"), e = t.find_last_not_of(" \t\r\n");
                t = b == std::string::npos ? "" : t.substr(b, e - b + 1);
                if (t == "chunked") chunked = true;
                else if (!t.empty() && t != "identity") other_coding = true;
                at = comma + 1;
            }
        } else if (line.compare(0, 16, "content-length: ") == 0) {
            const char* p = line.c_str() + 16;
            size_t k = 0;
            while (k < 31 && isdigit(static_cast<unsigned char>(p[k]))) ++k;
            length = k == 0 ? 0 : strtoll(std::string(p, k).c_str(), nullptr, 10);
            // A field without digits is treated as no length at all, and the body is then read
            // until the server closes.
            if (k == 0) length = -1;
        }
    }
    if (redirect) {
        // A redirect without a location must not leave the target of an earlier transfer behind
        // for the message of http_err_rc.
        redirect_target.clear();
        return status;
    }
    // Decided only after the whole header was read and before any byte of the body is written.
    if (other_coding) return HTTP_BAD_CODING;
    if (chunked) {
        // The length a chunked reply gives is not the body's.
        c->content_length = 0;
        const int rc = copy_chunked(r, c->out_fd);
        if (rc == 0) out_status_msg("done");
        return rc;
    }
    // The record shows 0 for an unknown length, while the local variable keeps -1, because the
    // loop below must tell "unknown" from "empty".
    c->content_length = length < 0 ? 0 : length;
    if (length > 0) {
        out_status_msg_nonl("Percent complete: 0");
        status_line_open = true;
    }
    int64_t got = 0;
    // Body bytes that came with the header go out first. With 300 bytes waiting and a length of
    // 200, 200 are written and the loop below does not run.
    if (r.pos < r.n) {
        // Bytes past the announced length are not the file's.
        const int64_t k = length >= 0 ? std::min<int64_t>(r.n - r.pos, length) : r.n - r.pos;
        if (file_write_sticky(c->out_fd, r.buf + r.pos, static_cast<int32_t>(k))) return HTTP_WRITE;
        got += k;
        r.pos = r.n;
    }
    // With a known length this stops without waiting for the server to close, which matters
    // because the request asks for Keep-Alive. With an unknown length only the end of the stream
    // stops it.
    while (!(length >= 0 && got >= length)) {
        const int k = r.fill();
        if (k < 0) return -k;
        if (k == 0) break;
        util_poll_tick();
        if (break_flag) return HTTP_BREAK;
        const int64_t m = length >= 0 ? std::min<int64_t>(k, length - got) : k;
        if (file_write_sticky(c->out_fd, r.buf, static_cast<int32_t>(m))) return HTTP_WRITE;
        got += m;
    }
    if (length > 0) {
        out_status_append("...done");
        out_status_clear();
        status_line_open = false;
        // A connection closed before the announced length is an error; with an unknown length an
        // early close cannot be told from a complete body.
        return got < length ? HTTP_SHORT : 0;
    }
    out_status_msg("done");
    return 0;
}

// Null clears the target, and http_err_rc then says that no new location was given.
void http_set_redirect_target(const char* location) { redirect_target = location ? location : ""; }

int http_conn_init(http_conn* c)
{
    *c = http_conn{};
    return 0;
}

int file_url_parse(const char* url, http_conn* c)
{
    const std::string u = url;
    if (u.size() < 4) return HTTP_BAD_SCHEME;
    std::string rest = u;
    size_t i = 1;
    while (i < u.size() && i <= 9 && isalpha(static_cast<unsigned char>(u[i]))) ++i;
    // When no colon follows the leading letters, c->scheme keeps the value it had and the whole
    // text is read as host and path.
    if (i < u.size() && u[i] == ':') {
        if (u.compare(i, 3, "://") != 0) return HTTP_BAD_SCHEME;
        c->scheme = u.substr(0, i);
        for (char& ch : c->scheme) ch = static_cast<char>(tolower(static_cast<unsigned char>(ch)));
        rest = u.substr(i + 3);
    }
    if (c->scheme != "http" && c->scheme != "https" && c->scheme != "ftp") return HTTP_BAD_SCHEME;
    const size_t end = rest.find_first_of("/:");
    c->host = rest.substr(0, end);
    rest = end == std::string::npos ? "" : rest.substr(end);
    if (!rest.empty() && rest[0] == ':') {
        size_t k = 1;
        while (k < rest.size() && isdigit(static_cast<unsigned char>(rest[k]))) ++k;
        // A colon without digits, as in "host:/x", leaves c->port as it was.
        if (k > 1) {
            // The count of digits is tested first, so the conversion never sees a number too long
            // for it.
            if (k - 1 > 6 || atol(rest.substr(1, k - 1).c_str()) > 99999) return HTTP_BAD_PORT;
            c->port = atoi(rest.substr(1, k - 1).c_str());
        }
        rest = rest.substr(k);
    }
    // A URL that names only a host asks for the root path.
    if (rest.empty()) rest = "/";
    if (c->scheme == "http" && rest[0] != '/') return HTTP_BAD_URL;
    // The path and host go into request lines as they are: a line end, a
    // blank or another control byte would change the request, and a path
    // beyond the request field is refused rather than cut.
    for (const std::string* s : {&rest, &c->host})
        for (unsigned char ch : *s)
            if (ch <= ' ' || ch == 127) return HTTP_BAD_URL;
    if (rest.size() >= HTTP_PATH_MAX) return HTTP_BAD_URL;
    c->path = rest;
    return 0;
}

std::string http_request_text(const http_conn* c)
{
    // The text includes the Proxy-Authorization line when that setting is on, unlike the trace of
    // send_request.
    std::string t;
    for (const request_line& l : request_lines(c)) t += l.text;
    return t;
}

int http_get(http_conn* c, bool report)
{
    // Made before the transfer so that the socket is closed on every way out; after the return
    // c->sock is -1, whatever the code.
    socket_closer closer{c->sock};
    const int code = get(c, report);
    status_done();
    return code;
}

int32_t http_err_rc(int code, const char* name, int quiet)
{
    // Negative codes and those from 5000 to 5499 pass through without a message, even when quiet
    // is 0.
    if (code < 0) return -code;
    if (code >= 5000 && code <= 5499) return code;
    // With quiet the number is returned alone; otherwise err_rc reports it. The cases that print
    // their own text test quiet themselves.
    auto rc_of = [&](int32_t rc) { return quiet ? rc : err_rc(rc); };
    switch (code) {
    case HTTP_OK: return 0;
    case HTTP_BREAK: return 1;
    case HTTP_NO_HOST: return rc_of(631);
    case HTTP_NO_SOCKET: return rc_of(678);
    case HTTP_CONNECT: return rc_of(677);
    case HTTP_SEND: return rc_of(676);
    case HTTP_SHORT: return rc_of(612);
    case HTTP_READ: return rc_of(691);
    case HTTP_LONG_LINE:
        if (!quiet) {
            out_level_scope lv(OUT_ERROR);
            out_text("line too long from server\n");
        }
        return 691;
    case HTTP_BAD_CHUNK:
    case HTTP_BAD_CODING:
        if (!quiet) {
            out_level_scope lv(OUT_ERROR);
            out_text(code == HTTP_BAD_CHUNK ? "invalid chunked reply from server\n"
                                            : "reply from server in a transfer coding not understood\n");
        }
        return 691;
    case HTTP_WRITE: return quiet ? 699 : file_error(699, nullptr);
    case HTTP_BAD_STATUS: return rc_of(674);
    case HTTP_BAD_SCHEME: return rc_of(671);
    case HTTP_BAD_PORT: return rc_of(670);
    case HTTP_BAD_URL: return rc_of(669);
    case HTTP_NONBLOCK: return rc_of(665);
    case HTTP_PROXY_CONNECT: return rc_of(663);
    case HTTP_PROXY_SEND: return rc_of(662);
    case HTTP_NO_PROXY: return rc_of(660);
    case HTTP_TIMEOUT: return rc_of(2);
    case 301:
    case 302:
        // The message uses name, which must not be null here unless quiet is set.
        if (!quiet) {
            out_level_scope lv(OUT_ERROR);
            out_text(("file " + std::string(name) + " not found\n").c_str());
            out_text(code == 301 ? "server says file permanently redirected " : "server says file temporarily redirected ");
            out_text(redirect_target.empty() ? "but did not give new location" : ("to " + redirect_target).c_str());
            out_text("\n");
        }
        return 601;
    case 400: return rc_of(672);
    case 401: return rc_of(673);
    case 404: {
        // Behind a proxy a 404 gets a code of its own, 661, instead of the plain "not found" 601.
        const int32_t rc = set_httpproxy ? 661 : 601;
        return quiet ? rc : file_error(rc, name);
    }
    case 500: return rc_of(675);
    default:
        if (!quiet) {
            out_level_scope lv(OUT_ERROR);
            out_textf("web error %d\n", code);
        }
        return 679;
    }
}
