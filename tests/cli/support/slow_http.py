#!/usr/bin/env python3
"""A web server on 127.0.0.1 (a port the system picks, printed first) that
answers every request with a header promising 10^8 bytes and then sends a
byte every 10 ms, never the end: a transfer that is in the middle for as
long as a test needs."""
import http.server
import time


class Slow(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_GET(self):
        self.send_response(200)
        self.send_header("Content-Length", "100000000")
        self.end_headers()
        try:
            while True:
                self.wfile.write(b"x")
                self.wfile.flush()
                time.sleep(0.01)
        except OSError:
            pass


s = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Slow)
print(s.server_address[1], flush=True)
s.serve_forever()
