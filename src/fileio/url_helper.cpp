/*
 * Fetches a URL through libcurl, loaded at run time, and writes the body to a descriptor.
 * url_save_to_fd gets the entry points from curl_lib, sets up one easy handle owned by a
 * curl_guard and runs the transfer; meanwhile libcurl calls on_body for the data and on_progress
 * for polling and Break. A failure in either callback comes back as a CURLcode, which is turned
 * into an HTTP client code before the server's status is looked at.
 */
#include "fileio/url_helper.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <string>

#include "core/events.h"
#include "core/file_door.h"
#include "core/settings.h"
#include "fileio/http_client.h"

namespace {

size_t on_body(char* data, size_t size, size_t count, void* user)
{
    const int fd = *static_cast<int*>(user);
    const size_t n = size * count;
    // Any count other than n makes libcurl end with CURLE_WRITE_ERROR, which url_save_to_fd
    // returns as HTTP_WRITE.
    if (file_write_sticky(fd, data, static_cast<int32_t>(n))) return 0;  // the transfer stops
    return n;
}

int on_progress(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    util_poll_tick();
    // Nonzero ends the transfer with CURLE_ABORTED_BY_CALLBACK, returned as HTTP_BREAK. libcurl
    // also calls this while no data moves, so a Break ends a stalled transfer.
    return break_flag ? 1 : 0;
}

// libcurl is opened at the first transfer, not at start-up: it and the
// libraries it loads in turn (TLS, Kerberos, directory access) cost every
// session several milliseconds before its first command, and most
// sessions never fetch anything.
struct curl_api {
    CURLcode (*global_init)(long) = nullptr;
    CURL* (*easy_init)() = nullptr;
    CURLcode (*setopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*perform)(CURL*) = nullptr;
    CURLcode (*getinfo)(CURL*, CURLINFO, ...) = nullptr;
    void (*cleanup)(CURL*) = nullptr;
    void (*slist_free_all)(curl_slist*) = nullptr;
};

// The library's entry points, initialised once; null when it cannot be
// opened or initialised.
const curl_api* curl_lib()
{
    // The static is set once, so a failure is remembered as well: later calls get null without
    // another attempt.
    static const curl_api* const api = []() -> const curl_api* {
        void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!lib) return nullptr;
        static curl_api a;
        bool ok = true;
        auto get = [&](auto& fn, const char* name) {
            void* p = dlsym(lib, name);
            ok = ok && p;
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(p);
        };
        get(a.global_init, "curl_global_init");
        get(a.easy_init, "curl_easy_init");
        get(a.setopt, "curl_easy_setopt");
        get(a.perform, "curl_easy_perform");
        get(a.getinfo, "curl_easy_getinfo");
        get(a.cleanup, "curl_easy_cleanup");
        get(a.slist_free_all, "curl_slist_free_all");
        // The test of ok comes first, as global_init may be null when a symbol was not found.
        if (!ok || a.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return nullptr;
        return &a;
    }();
    return api;
}

// Frees the handle on every return of url_save_to_fd, the early ones included.
struct curl_guard {
    const curl_api& c;
    CURL* h;
    curl_slist* headers = nullptr;
    ~curl_guard()
    {
        c.slist_free_all(headers);
        if (h) c.cleanup(h);
    }
};

}  // namespace

int url_save_to_fd(const char* url, int fd)
{
    const curl_api* const c = curl_lib();
    if (!c) return HTTP_NO_SOCKET;
    curl_guard g{*c, c->easy_init()};
    if (!g.h) return HTTP_NO_SOCKET;
    file_write_sticky_reset();
    // libcurl keeps only the address given as CURLOPT_WRITEDATA, so out must live until perform
    // returns.
    int out = fd;
    c->setopt(g.h, CURLOPT_URL, url);
    c->setopt(g.h, CURLOPT_PROTOCOLS_STR, "https,ftp");
    c->setopt(g.h, CURLOPT_FOLLOWLOCATION, 0L);
    c->setopt(g.h, CURLOPT_SSL_VERIFYPEER, 1L);
    c->setopt(g.h, CURLOPT_SSL_VERIFYHOST, 2L);
    c->setopt(g.h, CURLOPT_NOSIGNAL, 1L);
    c->setopt(g.h, CURLOPT_CONNECTTIMEOUT, static_cast<long>(set_timeout1));
    // timeout2 bounds each wait: a transfer that moves nothing for that long stops.
    c->setopt(g.h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    c->setopt(g.h, CURLOPT_LOW_SPEED_TIME, static_cast<long>(set_timeout2));
    c->setopt(g.h, CURLOPT_WRITEFUNCTION, on_body);
    c->setopt(g.h, CURLOPT_WRITEDATA, &out);
    c->setopt(g.h, CURLOPT_NOPROGRESS, 0L);
    c->setopt(g.h, CURLOPT_XFERINFOFUNCTION, on_progress);
    http_conn probe;
    http_conn_init(&probe);
    std::string agent = http_request_text(&probe);
    // The agent is cut from a request text that is built but not sent. 12 is the length of
    // "User-Agent: ": with the header at 20 and its line end at 35, the value starts at 32 and is
    // 3 long.
    const size_t a = agent.find("User-Agent: ");
    agent = agent.substr(a + 12, agent.find("\r\n", a) - a - 12);
    c->setopt(g.h, CURLOPT_USERAGENT, agent.c_str());
    if (set_httpproxy) {
        if (!set_httpproxyhost[0]) return HTTP_NO_PROXY;
        c->setopt(g.h, CURLOPT_PROXY, set_httpproxyhost);
        c->setopt(g.h, CURLOPT_PROXYPORT, static_cast<long>(set_httpproxyport));
        if (set_httpproxyauth) {
            c->setopt(g.h, CURLOPT_PROXYUSERNAME, set_httpproxyuser);
            c->setopt(g.h, CURLOPT_PROXYPASSWORD, set_httpproxypw);
        }
    }
    const CURLcode rc = c->perform(g.h);
    long status = 0;
    // An error status still comes with CURLE_OK, so the body of a 404 page has already been
    // written to fd. For ftp this is the server's last reply, such as 226, which passes the tests
    // below and gives 0.
    c->getinfo(g.h, CURLINFO_RESPONSE_CODE, &status);
    switch (rc) {
    case CURLE_OK: break;
    case CURLE_ABORTED_BY_CALLBACK: return HTTP_BREAK;
    case CURLE_COULDNT_RESOLVE_HOST: return HTTP_NO_HOST;
    case CURLE_COULDNT_RESOLVE_PROXY: return HTTP_NO_PROXY;
    case CURLE_OPERATION_TIMEDOUT: return HTTP_TIMEOUT;
    case CURLE_WRITE_ERROR: return HTTP_WRITE;
    case CURLE_PARTIAL_FILE: return HTTP_SHORT;
    case CURLE_RECV_ERROR: return HTTP_READ;
    case CURLE_SEND_ERROR: return HTTP_SEND;
    case CURLE_UNSUPPORTED_PROTOCOL: return HTTP_BAD_SCHEME;
    case CURLE_URL_MALFORMAT: return HTTP_BAD_URL;
    // Certificate failures end here too.
    default: return set_httpproxy ? HTTP_PROXY_CONNECT : HTTP_CONNECT;
    }
    // 404 and 401 keep their own codes and so come before the ranges, where 403 becomes 400 and
    // 503 becomes 500.
    if (status == 404) return 404;
    if (status == 401) return 401;
    if (status == 301 || status == 302) {
        char* location = nullptr;
        c->getinfo(g.h, CURLINFO_REDIRECT_URL, &location);
        http_set_redirect_target(location);
        return static_cast<int>(status);
    }
    if (status >= 500 && status <= 599) return 500;
    if (status >= 400 && status <= 499) return 400;
    return 0;
}
