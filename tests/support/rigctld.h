#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

namespace tolma::test {

// A loopback port held bound but never listened on, so that a connection
// to it is refused and no other test can take it meanwhile. A shared one
// lets a server that reuses addresses (rigctld) listen there all the same.
class ClosedPort {
 public:
  explicit ClosedPort(bool shared = false) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    const int on = 1;
    if (shared) ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &size);
    port_ = ntohs(a.sin_port);
  }
  ~ClosedPort() { ::close(fd_); }
  ClosedPort(const ClosedPort&) = delete;
  ClosedPort& operator=(const ClosedPort&) = delete;

  int Port() const { return port_; }
  std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }

 private:
  int fd_;
  int port_ = 0;
};

// Whether a rigctld on the port answers a frequency query: a bare connect
// would also succeed while it still sets up, and its first client then had
// the connection reset.
inline bool Answers(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  const timeval wait{.tv_sec = 1, .tv_usec = 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
            ::send(fd, "f\n", 2, MSG_NOSIGNAL) == 2;
  char reply[64];
  ok = ok && ::recv(fd, reply, sizeof reply, 0) > 0;
  ::close(fd);
  return ok;
}

// Hamlib's rigctld serving its dummy rig on a loopback port of its own, for
// as long as the object lives; ended by its process id.
class Rigctld {
 public:
  Rigctld() {
    // The port stays reserved while rigctld runs, so that no other test's
    // server or closed port gets it; should rigctld fail there all the same,
    // the next one is tried.
    for (int attempt = 0; attempt < 5 && !Running(); ++attempt) {
      answered_ = false;
      Stop();
      reservation_ = std::make_unique<ClosedPort>(true);
      port_ = reservation_->Port();
      const std::string port = std::to_string(port_);
      pid_ = ::fork();
      if (pid_ == 0) {
        ::execlp("rigctld", "rigctld", "-m", "1", "-T", "127.0.0.1", "-t", port.c_str(),
                 static_cast<char*>(nullptr));
        std::_Exit(127);
      }
      for (int i = 0; i < 100 && Alive() && !answered_; ++i) {
        answered_ = Answers(port_);
        if (!answered_) std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      // One that could not listen there ends at once; another program may
      // have answered meanwhile.
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      if (pid_ > 0) Alive();
    }
    // What answers must be this rigctld, not one that another left there.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (pid_ > 0 && !Alive()) pid_ = -1;
  }
  ~Rigctld() { Stop(); }
  Rigctld(const Rigctld&) = delete;
  Rigctld& operator=(const Rigctld&) = delete;

  bool Running() const { return pid_ > 0 && answered_; }
  std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }

 private:
  // False once it has ended (it could not listen there): then reaped.
  bool Alive() {
    if (::waitpid(pid_, nullptr, WNOHANG) == 0) return true;
    pid_ = -1;
    return false;
  }
  void Stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

  std::unique_ptr<ClosedPort> reservation_;
  int port_ = 0;
  pid_t pid_ = -1;
  bool answered_ = false;
};

// rigctld is on PATH (Debian's libhamlib-utils).
inline bool HaveRigctld() {
  return std::system("command -v rigctld >/dev/null 2>&1") == 0;
}

}  // namespace tolma::test
