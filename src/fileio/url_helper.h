// https and ftp transfers, which the engine's own client does not speak:
// the body of the URL into a local descriptor, with the client's
// User-Agent, proxy and time-out settings, certificates verified and no
// redirect followed. The result is an HTTP client code (http_client.h).
#pragma once

int url_save_to_fd(const char* url, int fd);
