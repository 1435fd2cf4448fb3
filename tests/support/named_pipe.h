// A named pipe for the tests of files that are no plain files. A writer
// stands by: a reader that opens the pipe gets `bytes` and then the end of
// the file rather than waiting forever, so that a test of a reader that
// ought to refuse the pipe fails instead of hanging. Opened() tells whether
// anything opened the pipe for reading.
#pragma once
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

namespace testsupport {

class NamedPipe {
 public:
  NamedPipe(const std::string& nativePath, std::string bytes) : path_(nativePath), bytes_(std::move(bytes)) {
    if (::mkfifo(path_.c_str(), 0600) != 0) throw std::runtime_error("cannot make the pipe " + path_);
    writer_ = std::thread([this] { Feed(); });
  }
  ~NamedPipe() {
    stop_ = true;
    writer_.join();
  }
  NamedPipe(const NamedPipe&) = delete;
  NamedPipe& operator=(const NamedPipe&) = delete;

  bool Opened() const { return opened_; }

 private:
  // Opening the writing end without waiting fails until a reader has the
  // pipe open; then the bytes go in and the end closes, which ends the read.
  void Feed() {
    // A reader that closes early makes a write fail with EPIPE, not end the
    // test by its signal.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
    while (!stop_) {
      const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd < 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        continue;
      }
      opened_ = true;
      ::fcntl(fd, F_SETFL, 0);
      std::size_t done = 0;
      while (done < bytes_.size()) {
        const ssize_t n = ::write(fd, bytes_.data() + done, bytes_.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
      }
      ::close(fd);
    }
  }

  std::string path_;
  std::string bytes_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> opened_{false};
  std::thread writer_;
};

}  // namespace testsupport
