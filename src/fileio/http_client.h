// The HTTP/1.0 client: copies the body of an http URL into a local file.
// One transfer at a time on the engine's thread; every wait polls the
// socket with the time-out settings and stops at Break.
#pragma once
#include <cstdint>
#include <string>

// Internal result codes (http_err_rc turns them into return codes).
enum : int {
    HTTP_OK = 0,
    HTTP_BREAK = 1,
    HTTP_NO_HOST = 2,
    HTTP_NO_SOCKET = 3,
    HTTP_CONNECT = 4,
    HTTP_SEND = 5,
    HTTP_SHORT = 6,
    HTTP_READ = 7,
    HTTP_LONG_LINE = 8,
    HTTP_WRITE = 9,
    HTTP_BAD_STATUS = 10,
    HTTP_BAD_SCHEME = 11,
    HTTP_BAD_PORT = 12,
    HTTP_BAD_URL = 13,
    HTTP_NONBLOCK = 16,
    HTTP_PROXY_CONNECT = 18,
    HTTP_PROXY_SEND = 19,
    HTTP_NO_PROXY = 20,
    HTTP_TIMEOUT = 21,
    HTTP_BAD_CHUNK = 22,     // a chunked body whose framing is damaged
    HTTP_BAD_CODING = 23,    // a transfer coding other than chunked
};

constexpr size_t HTTP_PATH_MAX = 2048;

struct http_conn {
    int out_fd = -1;
    int port = 80;
    int sock = -1;
    std::string scheme, host, path;
    int64_t content_length = 0;
};

int http_conn_init(http_conn* c);
// Fills scheme, host, port and path: 0, or 11 (scheme), 12 (port), 13 (a
// path that does not begin with "/", holds a line end, a blank or another
// control byte, or is longer than the request field).
int file_url_parse(const char* url, http_conn* c);
// The request, the status line and headers, and the body into c->out_fd.
// With report, a socket that cannot be made is named in a trace line (as
// every network call is while debug is on); the status texts go to the
// status bar.
int http_get(http_conn* c, bool report);
// The reply on c->sock, after the request went out: the status line and
// headers, then the body into c->out_fd, by the length rules; a code as
// http_get gives it. The socket stays open.
int http_read_reply(http_conn* c);
// The new location a 301 or 302 reply named ("" when it named none), for
// the message of http_err_rc; the https helper sets it from its reply.
void http_set_redirect_target(const char* location);
// A code as a return code, with its message unless quiet; name is the URL.
int32_t http_err_rc(int code, const char* name, int quiet);
// The request lines the client sends for c (for the tests of its form).
std::string http_request_text(const http_conn* c);
