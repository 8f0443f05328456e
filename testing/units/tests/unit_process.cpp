/*
 * Runs a unit's program as a child process in a temporary folder and talks to it through a
 * terminal link, a pipe to its standard input and a file, or given descriptor, for what it prints.
 * The constructor spawns the child and retries the link until it opens or the child ends; Send and
 * Answer then share that descriptor. Stop closes the line before it interrupts and reaps the
 * child, and the destructor removes the folder, so Output has to be read before the object goes.
 */
#include "unit_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace katesting {

namespace {

using Clock = std::chrono::steady_clock;

// A deadline already past gives 0, not a negative number, which poll would take as a wait without
// limit.
int MsLeft(Clock::time_point end) {
  return static_cast<int>(std::max<long>(0, std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count()));
}

}  // namespace

UnitProcess::UnitProcess(const std::string& program, const std::vector<std::string>& args, int output) {
  // mkdtemp writes the folder's real name over the X's, so this must be a writable array. If it
  // fails, m_line stays -1 and Started() is false.
  char folder[] = "/tmp/unit-program-XXXXXX";
  if (!mkdtemp(folder)) return;
  m_folder = folder;
  const std::string link = m_folder + "/midiC0D0";
  std::vector<std::string> words = {program, "--link", link};
  words.insert(words.end(), args.begin(), args.end());
  // argv and envp point into the strings of words and env, so both vectors must be complete before
  // the pointers are taken and must outlive the spawn.
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::vector<std::string> env = {"KA_REGISTRY=" + m_folder + "/reg.db"};
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("KA_REGISTRY=", 0) != 0) env.push_back(*e);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string outputFile = m_folder + "/output.txt";
  if (output >= 0) posix_spawn_file_actions_adddup2(&actions, output, 1);
  else posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // The actions run in the order they were added: standard output is in place by now, so standard
  // error follows it to the same file or pipe.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  int typing[2] = {-1, -1};
  // O_CLOEXEC keeps the pipe's own two descriptors out of the child, which holds just the copy at
  // 0. Closing m_typing here then brings it the end of its input.
  if (::pipe2(typing, O_CLOEXEC) == 0) posix_spawn_file_actions_adddup2(&actions, typing[0], 0);
  if (posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) m_pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  if (typing[0] >= 0) ::close(typing[0]);
  m_typing = typing[1];
  if (m_pid < 0) return;
  // The unit links its terminal once it is up; the line is opened as the program opens it.
  for (const auto end = Clock::now() + std::chrono::seconds(20); m_line < 0 && Clock::now() < end;) {
    m_line = ::open(link.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_line >= 0) break;
    int status = 0;
    if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {  // it ended without a line
      m_pid = -1;
      m_exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

UnitProcess::~UnitProcess() {
  Stop();
  if (m_typing >= 0) ::close(m_typing);
  if (!m_folder.empty()) std::filesystem::remove_all(m_folder);
}

void UnitProcess::Send(const std::vector<uint8_t>& bytes) {
  if (m_line < 0) return;
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(m_line, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

void UnitProcess::Type(const std::string& text) {
  if (m_typing < 0) return;
  for (size_t done = 0; done < text.size();) {
    const ssize_t n = ::write(m_typing, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

std::string UnitProcess::HandOverLine() {
  if (m_line >= 0) ::close(m_line);
  m_line = -1;
  return m_folder + "/midiC0D0";
}

std::vector<uint8_t> UnitProcess::Answer(int limitMs) {
  // A message still queued from an earlier read is returned without touching the line.
  for (const auto end = Clock::now() + std::chrono::milliseconds(limitMs); m_messages.empty() && m_line >= 0;) {
    pollfd p{m_line, POLLIN, 0};
    if (::poll(&p, 1, MsLeft(end)) <= 0) break;
    uint8_t buffer[1024];
    const ssize_t n = ::read(m_line, buffer, sizeof buffer);
    if (n <= 0) break;
    for (std::vector<uint8_t>& message : m_splitter.Feed(buffer, static_cast<size_t>(n)))
      m_messages.push_back(std::move(message));
  }
  if (m_messages.empty()) return {};
  std::vector<uint8_t> first = std::move(m_messages.front());
  m_messages.erase(m_messages.begin());
  return first;
}

// A message that does come is taken from the queue and lost to a later Answer.
bool UnitProcess::Quiet(int ms) { return Answer(ms).empty(); }

void UnitProcess::Interrupt() const {
  if (m_pid > 0) ::kill(m_pid, SIGINT);
}

int UnitProcess::Stop() {
  if (m_line >= 0) ::close(m_line);
  m_line = -1;
  if (m_pid < 0) return m_exit;
  Interrupt();
  int status = 0;
  for (const auto end = Clock::now() + std::chrono::seconds(20); Clock::now() < end;) {
    if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
      m_pid = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(m_pid, SIGKILL);
  ::waitpid(m_pid, &status, 0);
  // With the pid forgotten, the destructor's Stop cannot signal a process number that may by then
  // belong to another process.
  m_pid = -1;
  return -1;
}

std::string UnitProcess::Output() const {
  std::ifstream in(m_folder + "/output.txt");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace katesting
