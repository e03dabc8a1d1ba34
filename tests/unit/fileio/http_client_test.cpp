// The HTTP client against a one-shot server on 127.0.0.1 in a thread of
// the test: the request lines it sends (directly and through a proxy with
// Basic authorisation), how replies become return codes, that a failed
// download leaves the destination as it was, and the time-out of a server
// that never answers. Nothing leaves the machine.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/file_door.h"
#include "core/hooks.h"
#include "core/settings.h"
#include "fileio/file_copy.h"
#include "fileio/fileio_fixture.h"
#include "fileio/http_client.h"
#include "support/loopback_server.h"

namespace {

std::string slurp(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

class HttpClient : public FileIoTest {
protected:
    void SetUp() override
    {
        FileIoTest::SetUp();
        std::string dir = ::testing::TempDir() + "orvel_http_XXXXXX";
        ASSERT_NE(mkdtemp(dir.data()), nullptr);
        dir_ = dir;
        dest_ = dir_ + "/got.txt";
    }
    void TearDown() override
    {
        set_httpproxy = 0;
        set_httpproxyauth = 0;
        set_httpproxyhost[0] = 0;
        set_httpproxyuser[0] = set_httpproxypw[0] = 0;
        set_timeout2 = 180;
        set_checksum = 0;
        set_debug = 0;
        unlink(dest_.c_str());
        rmdir(dir_.c_str());
        FileIoTest::TearDown();
    }
    // The server on port as the proxy, with user "user" and password "pw".
    static void use_proxy(int port)
    {
        set_httpproxy = 1;
        set_httpproxyauth = 1;
        str_lcopy(set_httpproxyhost, "127.0.0.1", sizeof set_httpproxyhost);
        set_httpproxyport = port;
        str_lcopy(set_httpproxyuser, "user", sizeof set_httpproxyuser);
        str_lcopy(set_httpproxypw, "pw", sizeof set_httpproxypw);
    }
    std::string dir_, dest_;
};

TEST_F(HttpClient, SendsTheRequestLinesAndSavesTheBody)
{
    one_shot_server s("HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nhello");
    ASSERT_EQ(file_copy(s.url("/x").c_str(), dest_.c_str(), FO_WRITE), 0);
    EXPECT_EQ(slurp(dest_), "hello");
    const std::string r = s.request();
    EXPECT_EQ(r.rfind("GET /x HTTP/1.0\r\nConnection: Keep-Alive\r\nUser-Agent: Orvel ", 0), 0u) << r;
    EXPECT_NE(r.find(" on Linux 64-bit ("), std::string::npos) << r;
    EXPECT_NE(r.find(" NA "), std::string::npos) << r;
    // The server's port is not http's own 80: Host names it.
    EXPECT_NE(r.find("\r\nHost: 127.0.0.1:" + std::to_string(s.port()) +
                     "\r\nAccept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*\r\n\r\n"),
              std::string::npos)
        << r;
}

TEST_F(HttpClient, GoesThroughTheProxyWithBasicAuthorisation)
{
    one_shot_server s("HTTP/1.0 404 Not Found\r\n\r\n");
    use_proxy(s.port());
    const std::string url = s.url("/x");
    // Through a proxy a missing file may be a missing host: 661.
    EXPECT_EQ(file_copy(url.c_str(), dest_.c_str(), FO_WRITE), 661);
    const std::string r = s.request();
    EXPECT_EQ(r.rfind("GET " + url + " HTTP/1.0\r\nProxy-Authorization: Basic dXNlcjpwdw==\r\n"
                      "Proxy-Connection: Keep-Alive\r\n", 0),
              0u)
        << r;
    EXPECT_EQ(access(dest_.c_str(), F_OK), -1);
}

// A reply with a header line of n characters before its CR LF.
std::string long_header(size_t n) { return "HTTP/1.0 200 OK\r\nX-Pad: " + std::string(n - 7, 'p') + "\r\n\r\nbody"; }

TEST_F(HttpClient, RepliesBecomeReturnCodesAndAFailureKeepsTheOldFile)
{
    struct {
        std::string reply;
        int32_t rc;
        const char* message;  // a piece of what is printed
        const char* saved;    // the destination afterwards
    } cases[] = {
        {"HTTP/1.0 404 Not Found\r\n\r\n", 601, "/x not found", "old"},
        {"HTTP/1.0 302 Found\r\nLocation: http://else/y\r\n\r\n", 601,
         "server says file temporarily redirected to http://else/y", "old"},
        {"HTTP/1.0 301 Moved\r\n\r\n", 601, "permanently redirected but did not give new location", "old"},
        {"HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\n123456", 612, "unexpected end of file", "old"},
        {"HTTP/1.0 500 Oops\r\n\r\n", 675, "server reported server error", "old"},
        {"HTTP/1.0 401 No\r\n\r\n", 673, "", "old"},
        {"HTTP/1.0  200 x\r\n\r\n", 674, "unexpected response from server", "old"},
        // A status line without a code followed by a blank is passed over.
        {"HTTP/1.0 abc\r\n\r\nb", 0, "", "b"},
        // No reason phrase after the status: the body is taken.
        {"HTTP/1.0 404\r\n\r\nbody", 0, "", "body"},
        {"HTTP/1.0 200 OK\r\ncontent-LENGTH: 2\r\n\r\nnew and more", 0, "", "ne"},
        // A header line holds 2,046 characters with its line end; one more
        // is too long.
        {long_header(2045), 0, "", "body"},
        {long_header(2046), 691, "line too long from server", "old"},
    };
    for (const auto& c : cases) {
        {
            std::ofstream old(dest_, std::ios::binary);
            old << "old";
        }
        capture_->clear();
        one_shot_server s(c.reply);
        EXPECT_EQ(file_copy(s.url("/x").c_str(), dest_.c_str(), FO_WRITE | FO_REPLACE), c.rc) << c.reply;
        EXPECT_NE(capture_->text().find(c.message), std::string::npos) << c.reply << capture_->text();
        EXPECT_EQ(slurp(dest_), c.saved) << c.reply;
    }
}

TEST_F(HttpClient, WithChecksumsOnACopyMustMatchTheSumBesideIt)
{
    const std::string body = "HTTP/1.0 200 OK\r\n\r\nhello";
    const std::string none = "HTTP/1.0 404 Not Found\r\n\r\n";
    struct {
        const char* what;
        std::vector<std::string> replies;
        int32_t rc;
        const char* saved;
        size_t requests;
    } cases[] = {
        {"a matching sum", {body, "HTTP/1.0 200 OK\r\n\r\n1 5 3287646509\n"}, 0, "hello", 2},
        {"a sum of other bytes", {body, "HTTP/1.0 200 OK\r\n\r\n1 5 12345\n"}, 639, "old", 2},
        {"no sum published", {body, none, none}, 0, "hello", 3},
    };
    // A .sum beside a URL comes through the file layer's URL opening.
    const auto saved_copy = engine_hooks.url_copy;
    engine_hooks.url_copy = file_copy;
    set_checksum = 1;
    for (const auto& c : cases) {
        {
            std::ofstream old(dest_, std::ios::binary);
            old << "old";
        }
        capture_->clear();
        one_shot_server s(c.replies);
        const std::string url = s.url("/x");
        EXPECT_EQ(file_copy_checked(url.c_str(), dest_.c_str(), FO_WRITE | FO_REPLACE), c.rc) << c.what;
        EXPECT_EQ(slurp(dest_), c.saved) << c.what;
        const auto& r = s.requests();
        ASSERT_EQ(r.size(), c.requests) << c.what;
        EXPECT_EQ(r[1].rfind("GET /x.sum HTTP/1.0\r\n", 0), 0u) << c.what << r[1];
        if (c.rc) EXPECT_NE(capture_->text().find(url + " not copied"), std::string::npos) << capture_->text();
    }
    // Unasked for, or with the setting off, nothing more is fetched.
    for (uint32_t extra : {uint32_t{FO_NOCHECKSUM}, 0u}) {
        set_checksum = extra != 0;
        one_shot_server s(body);
        EXPECT_EQ(file_copy_checked(s.url("/x").c_str(), dest_.c_str(), FO_WRITE | FO_REPLACE | extra), 0);
        EXPECT_EQ(s.requests().size(), 1u);
    }
    engine_hooks.url_copy = saved_copy;
}

TEST_F(HttpClient, AServerThatNeverAnswersTimesOut)
{
    one_shot_server s("", true);
    set_timeout2 = 1;
    EXPECT_EQ(file_copy(s.url("/x").c_str(), dest_.c_str(), FO_WRITE), 2);
    EXPECT_NE(capture_->text().find("connection timed out"), std::string::npos);
    EXPECT_EQ(access(dest_.c_str(), F_OK), -1);
}

// Each piece of want must come in the text after the one before it.
void expect_in_order(const std::string& text, const std::vector<std::string>& want)
{
    size_t at = 0;
    for (const std::string& w : want) {
        const size_t p = text.find(w, at);
        ASSERT_NE(p, std::string::npos) << "missing after offset " << at << ": " << w << "\n" << text;
        at = p + w.size();
    }
}

TEST_F(HttpClient, WithDebugOnEachNetworkCallAndStatusIsTraced)
{
    const std::string ok = "HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nhello";
    {
        // Off, a transfer that works prints nothing.
        one_shot_server s(ok);
        ASSERT_EQ(file_copy(s.url("/x").c_str(), dest_.c_str(), FO_WRITE), 0);
        EXPECT_EQ(capture_->text(), "");
        unlink(dest_.c_str());
    }
    set_debug = 1;
    {
        // Through a proxy with credentials: the credentials stay out of it.
        one_shot_server s(ok);
        use_proxy(s.port());
        const std::string url = s.url("/x");
        EXPECT_EQ(file_copy(url.c_str(), dest_.c_str(), FO_WRITE), 0);
        const std::string t = capture_->text();
        expect_in_order(t, {"looking up host...\n", "opening connection (local)...\n", "socket(2,1,0) = ",
                            "contacting host...\n", "connect(", ",16) = ", "getsockopt(", ") = 0\n",
                            "requesting link...\n", "send 1: GET " + url + " HTTP/1.0\n", "send(", ") = ",
                            "send proxyauth:\n", "send(", "send 2: Proxy-Connection: Keep-Alive\n",
                            "send 6: \n", "send(", ",2,", ") = 2\n", "sends complete.\n", "receiving...\n",
                            "received: HTTP/1.0 200 OK\n", "received: content-length: 5\n",
                            "Percent complete: 0...done\n"});
        EXPECT_EQ(t.find("dXNlcjpwdw=="), std::string::npos) << t;
        EXPECT_EQ(slurp(dest_), "hello");
        unlink(dest_.c_str());
        set_httpproxy = set_httpproxyauth = 0;
    }
    {
        // No length: the status says done; a reply cut in its headers
        // names the failed line read.
        struct {
            const char* reply;
            int32_t rc;
            const char* trace;
        } cases[] = {
            {"HTTP/1.0 200 OK\r\n\r\nhello", 0, "received: HTTP/1.0 200 OK\ndone\n"},
            {"HTTP/1.0 200 OK\r\nX-Cut", 612, "received: HTTP/1.0 200 OK\nreadline returned 6\n"},
        };
        for (const auto& c : cases) {
            capture_->clear();
            one_shot_server s(c.reply);
            EXPECT_EQ(file_copy(s.url("/x").c_str(), dest_.c_str(), FO_WRITE), c.rc) << c.reply;
            EXPECT_NE(capture_->text().find(c.trace), std::string::npos) << capture_->text();
            unlink(dest_.c_str());
        }
    }
    {
        // A port bound but not listening refuses the connection: the
        // system's error number is shown.
        const int held = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(bind(held, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        socklen_t len = sizeof a;
        getsockname(held, reinterpret_cast<sockaddr*>(&a), &len);
        capture_->clear();
        const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/x";
        EXPECT_EQ(file_copy(url.c_str(), dest_.c_str(), FO_WRITE), 677);
        expect_in_order(capture_->text(),
                        {"connect(", "SOCKET_ERROR: " + std::to_string(ECONNREFUSED) + "\n", "remote connection failed"});
        close(held);
    }
    set_debug = 0;
}

TEST_F(HttpClient, TheParserRefusesWhatWouldChangeTheRequest)
{
    struct {
        const char* url;
        int code;
    } cases[] = {
        {"gopher://h/x", HTTP_BAD_SCHEME}, {"http:/h/x", HTTP_BAD_SCHEME},   {"http://h:100000/x", HTTP_BAD_PORT},
        {"http://h:80x", HTTP_BAD_URL},    {"http://h/a b", HTTP_BAD_URL},   {"http://h/a\r\nX: y", HTTP_BAD_URL},
        {"http://h/a\n", HTTP_BAD_URL},    {"HTTP://h:99999", 0},            {"https://h:443x", 0},
    };
    for (const auto& c : cases) {
        http_conn conn;
        http_conn_init(&conn);
        EXPECT_EQ(file_url_parse(c.url, &conn), c.code) << c.url;
    }
    http_conn conn;
    http_conn_init(&conn);
    ASSERT_EQ(file_url_parse("HTTP://Host", &conn), 0);
    EXPECT_EQ(conn.scheme, "http");
    EXPECT_EQ(conn.path, "/");
    EXPECT_EQ(conn.port, 80);
    const std::string long_path = "http://h/" + std::string(2100, 'a');
    EXPECT_EQ(file_url_parse(long_path.c_str(), &conn), HTTP_BAD_URL);
}

}  // namespace
