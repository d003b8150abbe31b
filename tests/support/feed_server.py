#!/usr/bin/env python3
"""A small HTTP server on loopback for the network tests and scenario cases.

usage: feed_server.py --routes FILE.json [--root DIR] [--log FILE]

Listens on 127.0.0.1 on a free port and prints that port on the first line of stdout. Runs until
its standard input reaches its end (the test closes the pipe, or dies) or it is terminated.

FILE.json maps a request path (the query included, or without it) to a route:

  {"body": "text"}                    200 with that text; "{PORT}" in it becomes the server's port
  {"file": "name"}                    200 with the file's bytes (relative to --root); add
                                      "template": true to replace "{PORT}" in it as well
  {"status": 404, "body": "..."}      any status (with "body" or "file")
  {"redirect": "location"}            302 to location ("{PORT}" replaced)
  {"stall": "silent"}                 reads the request and never answers
  {"stall": "body", "body": "..."}    sends the headers and the body, promises one byte more, then waits
  {"cut": N, "body": "..."}           Content-Length N bytes more than the body, sends the body, closes
  {"huge": N}                         N bytes of "x" with their Content-Length; "length": false sends
                                      no length and ends by closing
  {"trickle": S, "body": "..."}       the headers, then the body one byte every S seconds
  "content_type": "..."               optional on any route (default application/octet-stream)

Any other path answers 404. --log FILE gets one line per request: the path.
"""
import argparse
import http.server
import json
import os
import sys
import threading

CHUNK = 64 * 1024


def make_handler(routes, root, port_box, log_file, log_lock, shutdown):
    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, format, *args):
            pass

        def do_GET(self):
            if log_file:
                with log_lock, open(log_file, "a", encoding="utf-8") as f:
                    f.write(self.path + "\n")
            route = routes.get(self.path) or routes.get(self.path.split("?", 1)[0])
            if route is None:
                self.answer(404, b"not found\n", "text/plain")
                return
            try:
                self.serve(route)
            except (BrokenPipeError, ConnectionResetError):
                self.close_connection = True

        def substituted(self, text):
            return text.replace("{PORT}", str(port_box[0]))

        def body_of(self, route):
            if "file" in route:
                with open(os.path.join(root, route["file"]), "rb") as f:
                    data = f.read()
                if route.get("template"):
                    data = self.substituted(data.decode("utf-8")).encode("utf-8")
                return data
            return self.substituted(route.get("body", "")).encode("utf-8")

        def serve(self, route):
            kind = route.get("content_type", "application/octet-stream")
            if "redirect" in route:
                self.send_response(302)
                self.send_header("Location", self.substituted(route["redirect"]))
                self.send_header("Content-Length", "0")
                self.end_headers()
            elif route.get("stall") == "silent":
                shutdown.wait()
                self.close_connection = True
            elif route.get("stall") == "body":
                body = self.body_of(route)
                self.head(200, len(body) + 1, kind)
                self.wfile.write(body)
                self.wfile.flush()
                shutdown.wait()
                self.close_connection = True
            elif "cut" in route:
                body = self.body_of(route)
                self.head(200, len(body) + int(route["cut"]), kind)
                self.wfile.write(body)
                self.close_connection = True
            elif "trickle" in route:
                body = self.body_of(route)
                self.head(200, len(body), kind)
                for i in range(len(body)):
                    if shutdown.wait(float(route["trickle"])):
                        break
                    self.wfile.write(body[i:i + 1])
                    self.wfile.flush()
                self.close_connection = True
            elif "huge" in route:
                self.huge(int(route["huge"]), route.get("length", True), kind)
            else:
                self.answer(int(route.get("status", 200)), self.body_of(route), kind)

        def head(self, status, length, kind):
            self.send_response(status)
            self.send_header("Content-Type", kind)
            if length is not None:
                self.send_header("Content-Length", str(length))
            else:
                self.send_header("Connection", "close")
            self.end_headers()

        def answer(self, status, body, kind):
            self.head(status, len(body), kind)
            self.wfile.write(body)

        def huge(self, size, with_length, kind):
            self.head(200, size if with_length else None, kind)
            block = b"x" * CHUNK
            left = size
            while left > 0 and not shutdown.is_set():
                n = min(left, CHUNK)
                self.wfile.write(block[:n])
                left -= n
            self.close_connection = True

    return Handler


def main(argv):
    parser = argparse.ArgumentParser(description="HTTP server on loopback for tests")
    parser.add_argument("--routes", required=True)
    parser.add_argument("--root", default=".")
    parser.add_argument("--log")
    args = parser.parse_args(argv[1:])
    with open(args.routes, encoding="utf-8") as f:
        routes = json.load(f)
    port_box = [0]
    shutdown = threading.Event()
    handler = make_handler(routes, os.path.abspath(args.root), port_box, args.log, threading.Lock(), shutdown)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    server.daemon_threads = True
    port_box[0] = server.server_address[1]
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print(port_box[0], flush=True)
    sys.stdin.read()
    shutdown.set()
    server.shutdown()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
