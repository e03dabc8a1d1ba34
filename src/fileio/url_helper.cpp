#include "fileio/url_helper.h"

#include <curl/curl.h>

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
    if (file_write_sticky(fd, data, static_cast<int32_t>(n))) return 0;  // the transfer stops
    return n;
}

int on_progress(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    util_poll_tick();
    return break_flag ? 1 : 0;
}

struct curl_guard {
    CURL* h;
    curl_slist* headers = nullptr;
    ~curl_guard()
    {
        curl_slist_free_all(headers);
        curl_easy_cleanup(h);
    }
};

}  // namespace

int url_save_to_fd(const char* url, int fd)
{
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!ready) return HTTP_NO_SOCKET;
    curl_guard g{curl_easy_init()};
    if (!g.h) return HTTP_NO_SOCKET;
    file_write_sticky_reset();
    int out = fd;
    curl_easy_setopt(g.h, CURLOPT_URL, url);
    curl_easy_setopt(g.h, CURLOPT_PROTOCOLS_STR, "https,ftp");
    curl_easy_setopt(g.h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(g.h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(g.h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(g.h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(g.h, CURLOPT_CONNECTTIMEOUT, static_cast<long>(set_timeout1));
    // timeout2 bounds each wait: a transfer that moves nothing for that long stops.
    curl_easy_setopt(g.h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(g.h, CURLOPT_LOW_SPEED_TIME, static_cast<long>(set_timeout2));
    curl_easy_setopt(g.h, CURLOPT_WRITEFUNCTION, on_body);
    curl_easy_setopt(g.h, CURLOPT_WRITEDATA, &out);
    curl_easy_setopt(g.h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(g.h, CURLOPT_XFERINFOFUNCTION, on_progress);
    http_conn probe;
    http_conn_init(&probe);
    std::string agent = http_request_text(&probe);
    const size_t a = agent.find("User-Agent: ");
    agent = agent.substr(a + 12, agent.find("\r\n", a) - a - 12);
    curl_easy_setopt(g.h, CURLOPT_USERAGENT, agent.c_str());
    if (set_httpproxy) {
        if (!set_httpproxyhost[0]) return HTTP_NO_PROXY;
        curl_easy_setopt(g.h, CURLOPT_PROXY, set_httpproxyhost);
        curl_easy_setopt(g.h, CURLOPT_PROXYPORT, static_cast<long>(set_httpproxyport));
        if (set_httpproxyauth) {
            curl_easy_setopt(g.h, CURLOPT_PROXYUSERNAME, set_httpproxyuser);
            curl_easy_setopt(g.h, CURLOPT_PROXYPASSWORD, set_httpproxypw);
        }
    }
    const CURLcode rc = curl_easy_perform(g.h);
    long status = 0;
    curl_easy_getinfo(g.h, CURLINFO_RESPONSE_CODE, &status);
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
    default: return set_httpproxy ? HTTP_PROXY_CONNECT : HTTP_CONNECT;
    }
    if (status == 404) return 404;
    if (status == 401) return 401;
    if (status == 301 || status == 302) {
        char* location = nullptr;
        curl_easy_getinfo(g.h, CURLINFO_REDIRECT_URL, &location);
        http_set_redirect_target(location);
        return static_cast<int>(status);
    }
    if (status >= 500 && status <= 599) return 500;
    if (status >= 400 && status <= 499) return 400;
    return 0;
}
