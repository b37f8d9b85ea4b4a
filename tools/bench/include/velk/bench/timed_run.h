#pragma once
// The native measurements' stopwatch, and one timed run of the program a
// measurement compares with (POSIX only).
#include <chrono>

#ifndef _WIN32
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <initializer_list>
#include <string>
#include <vector>

extern char** environ;
#endif

namespace velk::bench {

using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

#ifndef _WIN32
// A descriptor of the child opened on a file (write only).
struct Redirect {
  int fd;
  std::string path;
  int flags = O_WRONLY;
};

// Seconds from starting `argv` (argv[0] looked up on PATH) to its end;
// negative when it could not start or ended with a status above
// `worstStatus`.
inline double TimedRun(const std::vector<std::string>& argv, std::initializer_list<Redirect> redirects,
                       int worstStatus = 0) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (const Redirect& r : redirects) posix_spawn_file_actions_addopen(&actions, r.fd, r.path.c_str(), r.flags, 0600);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const auto start = Clock::now();
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  const double elapsed = Seconds(Clock::now() - start);
  return WIFEXITED(status) && WEXITSTATUS(status) <= worstStatus ? elapsed : -1;
}
#endif

}  // namespace velk::bench
