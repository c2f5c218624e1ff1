// Which server listens at a PulseAudio socket, told by the listening process's name.
#include "platform/hosts/real/sound_server_kind.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace {

// A process named `name` listening at `path` until killed; its pid once it listens.
pid_t Listener(const std::string& path, const char* name) {
  int ready[2];
  if (pipe(ready) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    prctl(PR_SET_NAME, name);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd, 4) != 0) {
      _exit(1);
    }
    (void)!write(ready[1], "r", 1);
    for (;;) pause();
  }
  close(ready[1]);
  char byte = 0;
  const bool listening = read(ready[0], &byte, 1) == 1;
  close(ready[0]);
  return listening ? pid : -1;
}

TEST(ListenerIsPipeWire, ByTheListeningProcesssName) {
  char folder[] = "/tmp/lumatrel-socket.XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const struct {
    const char* name;
    bool pipewire;
  } cases[] = {{"pipewire-pulse", true}, {"pipewire", true}, {"pulseaudio", false}};
  for (const auto& c : cases) {
    const std::string path = std::string(folder) + "/native";
    const pid_t pid = Listener(path, c.name);
    ASSERT_GT(pid, 0) << c.name;
    EXPECT_EQ(platform::ListenerIsPipeWire(path), c.pipewire) << c.name;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    unlink(path.c_str());
  }
  // No listener, no socket, a name no socket can have.
  EXPECT_FALSE(platform::ListenerIsPipeWire(std::string(folder) + "/native"));
  EXPECT_FALSE(platform::ListenerIsPipeWire(""));
  EXPECT_FALSE(platform::ListenerIsPipeWire(std::string(folder) + "/" + std::string(200, 'x')));
  rmdir(folder);
}

}  // namespace
