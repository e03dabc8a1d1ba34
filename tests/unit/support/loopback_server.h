// A web server for the tests on 127.0.0.1, in a thread of the test: it
// answers each connection with the next of its replies, word for word, and
// keeps the requests. Nothing leaves the machine.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

// Serves one connection per reply, in order: reads each request up to its
// blank line, keeps it, and answers with the reply (nothing at all when
// mute).
class one_shot_server {
public:
    explicit one_shot_server(std::string reply, bool mute = false)
        : one_shot_server(std::vector<std::string>{std::move(reply)}, mute)
    {
    }
    explicit one_shot_server(std::vector<std::string> replies, bool mute = false)
        : replies_(std::move(replies)), mute_(mute)
    {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        // The proxy port setting takes ports below 32000.
        for (port_ = 20000 + getpid() % 9000; port_ < 31999; ++port_) {
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons(static_cast<uint16_t>(port_));
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) break;
        }
        listen(fd_, 4);
        thread_ = std::thread([this] {
            for (const std::string& r : replies_)
                if (!serve(r)) break;
        });
    }
    ~one_shot_server()
    {
        shutdown(fd_, SHUT_RDWR);
        if (thread_.joinable()) thread_.join();
        close(fd_);
    }
    int port() const { return port_; }
    std::string request() { return requests().empty() ? std::string() : requests_[0]; }
    // Every request, once the server has stopped.
    const std::vector<std::string>& requests()
    {
        shutdown(fd_, SHUT_RDWR);
        if (thread_.joinable()) thread_.join();
        return requests_;
    }
    std::string url(const char* path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    bool serve(const std::string& reply)
    {
        const int c = accept(fd_, nullptr, nullptr);
        if (c < 0) return false;
        char buf[4096];
        std::string request;
        while (request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = recv(c, buf, sizeof buf, 0);
            if (n <= 0) break;
            request.append(buf, static_cast<size_t>(n));
        }
        requests_.push_back(request);
        if (mute_) {
            recv(c, buf, sizeof buf, 0);  // until the client gives up
        } else {
            send(c, reply.data(), reply.size(), MSG_NOSIGNAL);
        }
        close(c);
        return true;
    }
    std::vector<std::string> replies_;
    bool mute_;
    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::vector<std::string> requests_;
};
