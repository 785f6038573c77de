#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <string>

#include "exiftool_reader.h"
#include "file_values.h"
#include "file_values_apart.h"
#include "file_values_text.h"
#include "forked_process.h"
#include "stop_signals.h"
#include "test_pause.h"

// Each clip's own file is read in a process of its own, so that a read that never returns holds
// only that process. Those processes are started by one process, the starter, made while the
// program has no thread but its first: a process forked from one whose threads run (a reader
// may hold the allocator's lock at that moment) must not run anything but exec, while the
// starter's children are forked from a process of one thread and may read the file with all of
// C++. A reader asks the starter for a reading process by handing it one end of a socket; the
// process then says its number on it, is given what to read, writes the values and ends.

namespace {

// Far more than the few lines of values, or a request's few paths.
constexpr std::size_t kTextCap = 1024 * 1024;

// The run's end of the starter's socket; -1 where no starter could be made.
int starter = -1;

// A message of one byte that carries one descriptor (SCM_RIGHTS) from the run to the starter.
struct SocketMessage {
  char byte = 0;
  iovec data{&byte, 1};
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
  msghdr message{};

  SocketMessage() {
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
  }
  SocketMessage(const SocketMessage&) = delete;
};

// The reading process, forked by the starter: says its number, takes the request to its end,
// reads the file and writes the values.
[[noreturn]] void read_apart(int socket, pid_t starter_pid) {
  die_with(starter_pid);
  // A group of its own, which the run ends as it ends an ExifTool's.
  setpgid(0, 0);
  keep_only(socket);
  if (!write_all(3, std::to_string(getpid()) + "\n")) _exit(1);
  std::string text;
  char chunk[4096];
  for (ssize_t n; (n = read(3, chunk, sizeof chunk)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || text.size() > kTextCap) _exit(1);
    text.append(chunk, static_cast<std::size_t>(n));
  }
  std::optional<FileRequest> request = take_file_request(text);
  if (!request) _exit(1);
  test_only_pause("KESTRUNE_TEST_ONLY_FILE_READ_PAUSE_MS");
  ClipTags values;
  read_file_values(request->reads, request->file, request->more, values);
  _exit(write_all(3, file_values_text(values)) ? 0 : 1);
}

// The socket that the message on `requests` hands over, or -1 at the run's end.
int next_socket(int requests) {
  for (;;) {
    SocketMessage given;
    const ssize_t n = recvmsg(requests, &given.message, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return -1;
    cmsghdr* header = CMSG_FIRSTHDR(&given.message);
    if (header == nullptr || header->cmsg_type != SCM_RIGHTS) continue;
    int socket;
    std::memcpy(&socket, CMSG_DATA(header), sizeof socket);
    return socket;
  }
}

// The starter, from its fork to its end: it forks a reading process for each socket handed to
// it, until the run's end of `requests` closes, or the run ends.
[[noreturn]] void start_readings(int requests, pid_t run) {
  die_with(run);
  // No terminal: Ctrl+C and a closed terminal reach the run, which ends its reads itself.
  setsid();
  default_stop_signals();
  // Its children are reaped as they end, by the system.
  ::signal(SIGCHLD, SIG_IGN);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  keep_only(requests);
  const pid_t self = getpid();
  for (int socket; (socket = next_socket(3)) >= 0; close(socket))
    if (fork() == 0) read_apart(socket, self);
  _exit(0);
}

// Hands `socket` to the starter: true once it took it, false where the starter is gone, nothing
// where it did not take it in time.
std::optional<bool> hand_over(int socket, std::chrono::steady_clock::time_point deadline) {
  SocketMessage handed;
  cmsghdr* header = CMSG_FIRSTHDR(&handed.message);
  header->cmsg_level = SOL_SOCKET;
  header->cmsg_type = SCM_RIGHTS;
  header->cmsg_len = CMSG_LEN(sizeof(int));
  std::memcpy(CMSG_DATA(header), &socket, sizeof socket);
  for (;;) {
    if (sendmsg(starter, &handed.message, MSG_NOSIGNAL | MSG_DONTWAIT) == 1) return true;
    if (errno != EINTR && errno != EAGAIN) return false;
    if (std::chrono::steady_clock::now() >= deadline || run_is_ending()) return std::nullopt;
    // Readers side by side may fill its queue for a moment.
    pollfd room{starter, POLLOUT, 0};
    poll(&room, 1, 100);
  }
}

// One reading process's exchange on the run's end of its socket: the request out, its number
// and then its values in.
struct Exchange {
  int socket;
  std::string request;
  std::size_t sent = 0;
  std::string reply = {};
  pid_t pid = -1;
  int stop_slot = -1;

  // Sends what it can of the request, closing the socket's way out after its last byte.
  void send_some() {
    const ssize_t n =
        send(socket, request.data() + sent, request.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    // A process that is gone takes no more; its end is read next.
    sent = n < 0 ? request.size() : sent + static_cast<std::size_t>(n);
    if (sent == request.size()) shutdown(socket, SHUT_WR);
  }

  // Reads what has come; false at the end of the reply.
  bool read_some() {
    char chunk[4096];
    const ssize_t n = read(socket, chunk, sizeof chunk);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
    if (n <= 0 || reply.size() > kTextCap) return false;
    reply.append(chunk, static_cast<std::size_t>(n));
    if (pid < 0) take_pid();
    return true;
  }

  // The process's number, on the reply's first line, by which the run ends it with its own.
  void take_pid() {
    const std::size_t end = reply.find('\n');
    if (end == std::string::npos) return;
    pid_t number = 0;
    auto [at, error] = std::from_chars(reply.data(), reply.data() + end, number);
    reply.erase(0, end + 1);
    if (error != std::errc{} || at != reply.data() + end || number <= 0) {
      reply.clear();
      pid = 0;
      return;
    }
    pid = number;
    stop_slot = end_with_run(pid);
  }
};

// What the reading process wrote until it ended, or nothing when it did not end in time.
std::optional<std::string> exchange_until(Exchange& exchange,
                                          std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    if (std::chrono::steady_clock::now() >= deadline || run_is_ending()) return std::nullopt;
    const bool sending = exchange.sent < exchange.request.size();
    pollfd ready{exchange.socket, static_cast<short>(POLLIN | (sending ? POLLOUT : 0)), 0};
    // In short steps, so that a stop of the run is seen.
    if (poll(&ready, 1, 100) <= 0) continue;
    if (sending && (ready.revents & POLLOUT)) exchange.send_some();
    if ((ready.revents & (POLLIN | POLLHUP | POLLERR)) && !exchange.read_some())
      return exchange.pid > 0 ? exchange.reply : "";
  }
}

// Ends a reading process that did not answer in time. One that is not gone a few moments later
// (its read never returns) is left to the count of reads held, to die once its read returns.
void end_late(Exchange& exchange) {
  // Its number may have come with the deadline.
  if (exchange.pid < 0) exchange.read_some();
  for (int step = 0; step < 1000; ++step) {
    pollfd gone{exchange.socket, 0, 0};
    // Looked at before it is sent its end, so that a number the system gave again is not hit.
    if (poll(&gone, 1, 0) == 1) return;
    if (step == 0 && exchange.pid > 0) kill(-exchange.pid, SIGKILL);
    usleep(1000);
  }
}

// The values read apart: nothing when the file did not answer in time, empty where no process
// could read it or the one that did ended without its values.
std::optional<std::string> values_apart(const FileRequest& request,
                                        std::chrono::steady_clock::time_point deadline) {
  int ends[2];
  if (starter < 0 || socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return "";
  const std::optional<bool> handed = hand_over(ends[1], deadline);
  close(ends[1]);
  const int counted = handed && *handed ? fcntl(ends[0], F_DUPFD_CLOEXEC, 0) : -1;
  if (counted < 0) {
    close(ends[0]);
    if (!handed) return std::nullopt;
    return "";
  }
  count_read(counted);
  fcntl(ends[0], F_SETFL, O_NONBLOCK);
  Exchange exchange{ends[0], file_request_text(request)};
  std::optional<std::string> values = exchange_until(exchange, deadline);
  if (!values) end_late(exchange);
  forget_group(exchange.stop_slot);
  close(ends[0]);
  return values;
}

}  // namespace

void start_reading_apart() {
  if (starter >= 0) return;
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) return;
  const pid_t run = getpid();
  const pid_t pid = fork();
  if (pid == 0) start_readings(ends[1], run);
  close(ends[1]);
  if (pid < 0) {
    close(ends[0]);
    return;
  }
  starter = ends[0];
  // Ended with the run's children, and with them every reading process it started.
  end_with_run(pid);
}

bool add_file_values_within(ClipTags& tags, const std::filesystem::path& file,
                            std::span<const std::filesystem::path> more, const FrameRate& rate,
                            std::chrono::milliseconds limit) {
  const FileReads reads = file_reads(tags, file, rate);
  if (!reads.any()) return true;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  FileRequest request{reads, file, {more.begin(), more.end()}};
  std::optional<std::string> text = values_apart(request, deadline);
  if (text && take_file_values(*text, tags)) return true;
  // A process that could not be started, or that ended without its values (a reader that
  // crashed on a damaged file, a starter killed), is not read in any other way: the clip keeps
  // ExifTool's values.
  file_values_unread(tags, reads,
                     text ? std::string("Kestrune's reading of it stopped")
                          : "it did not answer within " + limit_text(limit));
  return text.has_value();
}
