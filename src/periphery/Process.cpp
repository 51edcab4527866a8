/*
 * Starts programs with posix_spawn and collects what they print. Run points stdin at /dev/null and
 * stdout and stderr at two close-on-exec pipes. It polls both pipes until each reaches end of file
 * and only then reaps the child, so a child that fills one pipe while the other is being read
 * cannot stall. StartDetached goes through /bin/sh in a new session and waits only for that
 * short-lived shell.
 */
#include "periphery/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "infra/Exception.h"

extern char** environ;

namespace {

class TPipe {
 public:
  TPipe() {
    // O_CLOEXEC keeps these descriptors out of spawned programs; the dup2 file actions give the
    // child its own copies on 1 and 2.
    if (::pipe2(Fd, O_CLOEXEC) != 0) throw EError(std::string("pipe: ") + std::strerror(errno));
  }
  ~TPipe() {
    CloseRead();
    CloseWrite();
  }
  void CloseRead() {
    if (Fd[0] >= 0) ::close(Fd[0]);
    Fd[0] = -1;
  }
  void CloseWrite() {
    if (Fd[1] >= 0) ::close(Fd[1]);
    Fd[1] = -1;
  }
  int Fd[2] = {-1, -1};
};

// The pointers borrow the strings' buffers, so argv must outlive the returned vector; the trailing
// null ends the list as exec expects.
std::vector<char*> ArgvOf(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  return args;
}

// Retries on EINTR. A normal exit gives its status, a signal gives 128 plus the signal number
// (SIGKILL, 9, gives 137), and a failed wait gives -1.
int WaitFor(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

}  // namespace

TProcessResult TProcess::Run(const std::vector<std::string>& argv) {
  if (argv.empty()) throw EError("No program to run.");
  TPipe out, err;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out.Fd[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err.Fd[1], 2);
  std::vector<char*> args = ArgvOf(argv);
  pid_t pid = 0;
  const int rc = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw EError(argv[0] + ": " + std::strerror(rc));
  // The parent must drop its write ends, or the reads below never see end of file while this
  // process still holds them open.
  out.CloseWrite();
  err.CloseWrite();
  TProcessResult result;
  pollfd fds[2] = {{out.Fd[0], POLLIN, 0}, {err.Fd[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.Out, &result.Err};
  int open = 2;
  while (open > 0) {
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buf[4096];
      const ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        sinks[i]->append(buf, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        fds[i].fd = -1;
        --open;
      }
    }
  }
  result.ExitCode = WaitFor(pid);
  return result;
}

void TProcess::StartDetached(const std::string& shellCommand) {
  // The first shell starts the command in the background and ends at once,
  // so the command is nobody's child here and leaves no zombie.
  const std::vector<std::string> argv = {"/bin/sh", "-c", "(" + shellCommand + ") </dev/null >/dev/null 2>&1 &"};
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
  std::vector<char*> args = ArgvOf(argv);
  pid_t pid = 0;
  const int rc = ::posix_spawn(&pid, args[0], nullptr, &attr, args.data(), environ);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) throw EError(std::string("/bin/sh: ") + std::strerror(rc));
  // Only the shell is reaped here; the backgrounded command runs on without a parent waiting in
  // this process.
  WaitFor(pid);
}
