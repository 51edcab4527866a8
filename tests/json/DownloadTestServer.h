/*
 * Runs a small HTTP server on the loopback address in a background thread, and provides
 * ServeTestRoutes, the handler that answers each test path. The constructor binds to port 0 and
 * reads back the port the kernel chose, which Url puts into each address. Loop accepts one
 * connection at a time and reads up to the end of the request head. It stores that head under the
 * mutex, cuts the path out from between the first two spaces and hands the socket to the handler,
 * which writes the whole answer with Send. Loop then shuts down the write side and closes the
 * socket; the destructor sets FStopping and joins the thread.
 */
#pragma once
// A small HTTP server on 127.0.0.1 for download tests. Each connection gets one
// request and one answer from the route handler, then the server closes it.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TTestHttpServer {
 public:
  // Gets the request path; writes the whole answer through Send.
  using THandler = std::function<void(TTestHttpServer& server, int fd, const std::string& path)>;

  explicit TTestHttpServer(THandler handler) : FHandler(std::move(handler)) {
    FListen = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(FListen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, so servers in tests that run at the same time do
    // not collide; getsockname below reads back the port that was chosen.
    addr.sin_port = 0;
    ::bind(FListen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(FListen, 8);
    socklen_t len = sizeof addr;
    ::getsockname(FListen, reinterpret_cast<sockaddr*>(&addr), &len);
    FPort = ntohs(addr.sin_port);
    FThread = std::thread([this] { Loop(); });
  }
  ~TTestHttpServer() {
    // Loop polls with a 20 ms timeout and checks this flag each time round, but not while a
    // handler runs, so long handlers such as /slow check Stopping themselves.
    FStopping = true;
    FThread.join();
    ::close(FListen);
  }

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(FPort) + path; }
  bool Stopping() const { return FStopping; }
  int RequestCount() const { return FRequests; }
  std::string LastRequest() {
    std::lock_guard<std::mutex> lock(FMutex);
    return FLastRequest;
  }

  // The last request with its whole body: the handler reads what its
  // Content-Length announces beyond what came with the head.
  std::string WholeRequest(int fd) {
    std::string request = LastRequest();
    // The length comes from the lowercased head, so any spelling of the header's case matches;
    // with no Content-Length the request is returned as Loop read it.
    const std::size_t headerEnd = request.find("\r\n\r\n") + 4;
    std::string head = request.substr(0, headerEnd);
    for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::size_t at = head.find("content-length: ");
    // 16 is the length of "content-length: ", so stoul starts at the digits and stops at the CR
    // after them.
    const std::size_t length = at == std::string::npos ? 0 : std::stoul(head.substr(at + 16));
    char buf[4096];
    // Example: a head of 120 bytes announcing 5 body bytes, with 2 of them already read by Loop,
    // makes the loop receive until the request is 125 bytes long, or until the client stops
    // sending.
    while (request.size() < headerEnd + length) {
      const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) break;
      request.append(buf, static_cast<std::size_t>(n));
    }
    return request;
  }

  // False once the client has gone.
  static bool Send(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
      // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of SIGPIPE, so a
      // client that leaves cannot kill the test process.
      ssize_t n = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
      if (n <= 0) return false;
      // A partial send is resumed from done until every byte is out.
      done += static_cast<size_t>(n);
    }
    return true;
  }
  static void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

 private:
  void Loop() {
    while (!FStopping) {
      pollfd p{FListen, POLLIN, 0};
      // A timeout or poll error goes back round to check FStopping again.
      if (::poll(&p, 1, 20) <= 0) continue;
      int fd = ::accept(FListen, nullptr, nullptr);
      if (fd < 0) continue;
      int one = 1;
      ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
      std::string request;
      char buf[4096];
      // Reads only up to the blank line that ends the head; body bytes that came in the same reads
      // stay in request, and WholeRequest reads the rest.
      while (request.find("\r\n\r\n") == std::string::npos) {
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        request.append(buf, static_cast<size_t>(n));
      }
      {
        std::lock_guard<std::mutex> lock(FMutex);
        FLastRequest = request;
      }
      // The count rises only after FLastRequest is stored, so a test that sees the new count finds
      // this request, or a later one, in LastRequest.
      ++FRequests;
      size_t start = request.find(' ');
      // Example: "GET /plain HTTP/1.1" gives start 3 and end 10, so path is "/plain"; a request
      // without two spaces, or an empty one, gets an empty path, which the route handler answers
      // with 404.
      size_t end = start == std::string::npos ? start : request.find(' ', start + 1);
      std::string path = end == std::string::npos ? "" : request.substr(start + 1, end - start - 1);
      // The handler runs on this thread, so the next connection waits until it returns.
      FHandler(*this, fd, path);
      ::shutdown(fd, SHUT_WR);
      ::close(fd);
    }
  }

  THandler FHandler;
  int FListen = -1;
  int FPort = 0;
  std::atomic<bool> FStopping{false};
  std::atomic<int> FRequests{0};
  std::mutex FMutex;
  std::string FLastRequest;
  std::thread FThread;
};

// The routes the download tests use.
inline std::string PlainBody() {
  std::string body;
  // Adds numbered lines until the body reaches at least 200000 bytes, so it takes many of the
  // 8192-byte sends below.
  for (int i = 0; body.size() < 200000; ++i) body += "line " + std::to_string(i) + "\n";
  return body;
}

inline void ServeTestRoutes(TTestHttpServer& server, int fd, const std::string& path) {
  using S = TTestHttpServer;
  const std::string close = "Connection: close\r\n";
  if (path == "/plain") {
    std::string body = PlainBody();
    if (!S::Send(fd, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" + close + "\r\n"))
      return;
    for (size_t at = 0; at < body.size(); at += 8192)
      if (!S::Send(fd, body.substr(at, 8192))) return;
  } else if (path == "/chunked") {
    if (!S::Send(fd, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n" + close + "\r\n")) return;
    for (int i = 0; i < 40; ++i) {
      std::string piece = "{\"n\":" + std::to_string(100 + i) + "}\n";
      char size[16];
      // Chunk sizes are hexadecimal: the first piece, {"n":100} with its newline, is 10 bytes and
      // is sent as "a\r\n".
      std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
      if (!S::Send(fd, size + piece + "\r\n")) return;
      // A 5 ms pause after each chunk makes the body arrive spread out over time.
      S::Pause(5);
    }
    // The zero-length chunk ends the chunked body.
    S::Send(fd, "0\r\n\r\n");
  } else if (path == "/redirect") {
    S::Send(fd, "HTTP/1.1 302 Found\r\nLocation: /plain\r\nContent-Length: 0\r\n" + close + "\r\n");
  } else if (path == "/tofile") {
    S::Send(fd, "HTTP/1.1 302 Found\r\nLocation: file:///etc/hostname\r\nContent-Length: 0\r\n" + close + "\r\n");
  } else if (path == "/broken") {
    // Announces 10000 bytes but sends only 1000; Loop then closes the connection, so the client
    // sees the body end early.
    S::Send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 10000\r\n" + close + "\r\n" + std::string(1000, 'x'));
  } else if (path == "/slow") {
    // Announces 1000000 bytes, but at most 500 pieces of 100 bytes (50000 bytes) follow, 20 ms
    // apart, about ten seconds in all; the loop stops early when the server is stopping or the
    // client has gone.
    if (!S::Send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n" + close + "\r\n")) return;
    for (int i = 0; i < 500 && !server.Stopping(); ++i) {
      if (!S::Send(fd, std::string(100, 's'))) return;
      S::Pause(20);
    }
  } else if (path == "/data.json") {
    std::string body = "[{\"a\":\"1\"},{\"a\":\"new\"}]\n";
    S::Send(fd, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" + close + "\r\n" + body);
  } else {
    // 9 is the length of "not found".
    S::Send(fd, "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n" + close + "\r\nnot found");
  }
}
