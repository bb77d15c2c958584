// The command processor that COMSPEC names: it takes the OS/2 command
// processor's switches and runs the command text with the user's shell.
//
//   os2cmd [/S] [/Q] /C text   runs the text and ends with its exit code
//   os2cmd [/S] [/Q] /K text   runs the text, then stays as an interactive shell
//   os2cmd                     an interactive shell
//
// The text goes to "$SHELL -c" (else "/bin/sh -c") exactly as given; /S only
// removes one pair of double quotes that encloses the whole text, and /Q
// changes nothing (a shell does not echo). The platform layer hands this
// program its command line whole as one argument; started from a Linux shell
// it joins its arguments with blanks.

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

enum class Mode { Interactive, RunAndEnd, RunAndStay };

bool IsBlank(char c)
{
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string Shell()
{
  const char* shell = getenv("SHELL");
  struct stat st {};
  if (shell != nullptr && shell[0] == '/' && stat(shell, &st) == 0 && S_ISREG(st.st_mode) && access(shell, X_OK) == 0)
    return shell;
  return "/bin/sh";
}

[[noreturn]] void Exec(const std::string& shell, const char* text)
{
  if (text != nullptr)
    execl(shell.c_str(), shell.c_str(), "-c", text, static_cast<char*>(nullptr));
  else
    execl(shell.c_str(), shell.c_str(), static_cast<char*>(nullptr));
  std::fprintf(stderr, "os2cmd: cannot run %s: %s\n", shell.c_str(), std::strerror(errno));
  _exit(127);
}

}  // namespace

int main(int argc, char* argv[])
{
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1)
      line += ' ';
    line += argv[i];
  }

  Mode mode = Mode::Interactive;
  bool stripQuotes = false;
  size_t pos = 0;
  std::string text;
  for (;;) {
    while (pos < line.size() && IsBlank(line[pos]))
      ++pos;
    if (pos + 1 >= line.size() || line[pos] != '/')
      break;
    char sw = static_cast<char>(line[pos + 1] & ~0x20);
    if (sw == 'C' || sw == 'K') {
      mode = sw == 'C' ? Mode::RunAndEnd : Mode::RunAndStay;
      pos += 2;
      while (pos < line.size() && IsBlank(line[pos]))
        ++pos;
      text = line.substr(pos);
      break;
    }
    if (sw == 'S' || sw == 'Q') {
      stripQuotes = stripQuotes || sw == 'S';
      pos += 2;
      continue;
    }
    if (line[pos + 1] == '?') {
      std::printf("Usage: os2cmd [/S] [/Q] [/C text | /K text]\n");
      return 0;
    }
    break;
  }
  if (stripQuotes && text.size() >= 2 && text.front() == '"' && text.back() == '"')
    text = text.substr(1, text.size() - 2);

  const std::string shell = Shell();
  if (mode == Mode::Interactive)
    Exec(shell, nullptr);
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
    if (mode == Mode::RunAndEnd)
      return 0;
    Exec(shell, nullptr);
  }
  if (mode == Mode::RunAndEnd)
    Exec(shell, text.c_str());

  pid_t child = fork();
  if (child < 0) {
    std::fprintf(stderr, "os2cmd: %s\n", std::strerror(errno));
    return 127;
  }
  if (child == 0)
    Exec(shell, text.c_str());
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
  Exec(shell, nullptr);
}
