// Workplace Shell objects on a freedesktop.org desktop.
//
// Opening an object runs xdg-open (or the program named by $OS2_XDG_OPEN, for
// tests) with the object's Linux path as its one argument, never through a
// shell; an opener that ends with a failure within a second fails the open. A program object is a desktop entry written with the format's own
// escapes, so no path can add keys or lines to it; a shadow is a symbolic link.
// Object handles are small numbers of a process-wide table, one per path.

#include <fcntl.h>
#include <limits.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../cp/fd.h"
#include "../cp/paths.h"
#include "os2/dosfile.h"
#include "userdirs.h"
#include "os2/wps.h"

extern char** environ;

namespace os2 {
namespace {

// A second open of the same object within this time only surfaces it.
constexpr auto ReopenWindow = std::chrono::seconds(2);

struct ShellObject {
  std::string native;
  bool opened = false;
  std::chrono::steady_clock::time_point lastOpen;
};

struct ObjectTable {
  std::mutex mutex;
  std::vector<ShellObject> objects;
};

ObjectTable& Objects()
{
  static ObjectTable* table = new ObjectTable();  // outlives every static caller
  return *table;
}

[[nodiscard]] HOBJECT HandleFor(const std::string& native)
{
  ObjectTable& t = Objects();
  std::lock_guard<std::mutex> lock(t.mutex);
  for (size_t i = 0; i < t.objects.size(); ++i) {
    if (t.objects[i].native == native)
      return static_cast<HOBJECT>(i + 1);
  }
  t.objects.push_back(ShellObject{native, false, {}});
  return static_cast<HOBJECT>(t.objects.size());
}

[[nodiscard]] bool PathOf(HOBJECT h, std::string* native)
{
  ObjectTable& t = Objects();
  std::lock_guard<std::mutex> lock(t.mutex);
  if (h == 0 || h > t.objects.size())
    return false;
  *native = t.objects[h - 1].native;
  return true;
}

[[nodiscard]] bool IsDirectory(const std::string& path)
{
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// $XDG_DESKTOP_DIR, else the entry of user-dirs.dirs, else ~/Desktop; empty
// when there is no home to put it in.
[[nodiscard]] std::string DesktopDir()
{
  const char* env = getenv("XDG_DESKTOP_DIR");
  if (env != nullptr && env[0] == '/')
    return env;
  const std::string home = UserHomeDir();
  const std::string config = XdgBaseDir("XDG_CONFIG_HOME", "/.config");
  std::ifstream in(config.empty() ? std::string() : config + "/user-dirs.dirs");
  std::string line;
  while (std::getline(in, line)) {
    const std::string key = "XDG_DESKTOP_DIR=\"";
    if (line.size() <= key.size() || line.compare(0, key.size(), key) != 0 || line.back() != '"')
      continue;
    std::string value = line.substr(key.size(), line.size() - key.size() - 1);
    if (value.compare(0, 5, "$HOME") == 0)
      value = home + value.substr(5);
    if (!value.empty() && value[0] == '/')
      return value;
  }
  return home.empty() ? std::string() : home + "/Desktop";
}

[[nodiscard]] std::string TrashFilesDir()
{
  const std::string base = XdgBaseDir("XDG_DATA_HOME", "/.local/share");
  return base.empty() ? std::string() : base + "/Trash/files";
}

// Creates the directory and its missing parents, private to the user.
[[nodiscard]] bool MakeDirs(const std::string& dir, mode_t mode)
{
  if (IsDirectory(dir))
    return true;
  size_t slash = dir.rfind('/');
  if (slash != std::string::npos && slash > 0 && !MakeDirs(dir.substr(0, slash), mode))
    return false;
  return mkdir(dir.c_str(), mode) == 0 || (errno == EEXIST && IsDirectory(dir));
}

[[nodiscard]] bool HasControlCharacter(const std::string& s)
{
  for (unsigned char c : s) {
    if (c < 0x20 || c == 0x7F)
      return true;
  }
  return false;
}

// A value of type string in a desktop entry.
[[nodiscard]] std::string EscapeString(const std::string& s)
{
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '\\')
      out += "\\\\";
    else if (c == ' ' && i == 0)
      out += "\\s";
    else
      out += c;
  }
  return out;
}

// One argument of an Exec key: quoted when it holds a reserved character,
// with the quoting rule's escapes inside the quotes, and "%" doubled so that
// no field code is read into it.
[[nodiscard]] std::string ExecArgument(const std::string& arg)
{
  static const char* const ShellReserved = " \t\n\"'\\><~|&;$*?#()`";
  std::string a;
  for (char c : arg) {
    if (c == '%')
      a += "%%";
    else
      a += c;
  }
  if (!a.empty() && a.find_first_of(ShellReserved) == std::string::npos)
    return a;
  std::string q = "\"";
  for (char c : a) {
    if (c == '"' || c == '`' || c == '$' || c == '\\')
      q += '\\';
    q += c;
  }
  return q + "\"";
}

// KEY=VALUE pairs separated by ";", "^" making the next character literal.
void ParseSetup(const char* setup, std::vector<std::pair<std::string, std::string>>* pairs)
{
  std::string key, value;
  bool inValue = false;
  auto finish = [&] {
    if (!key.empty())
      pairs->emplace_back(key, value);
    key.clear();
    value.clear();
    inValue = false;
  };
  for (const char* p = setup; p != nullptr && *p != '\0'; ++p) {
    char c = *p;
    if (c == '^' && p[1] != '\0') {
      c = *++p;
      (inValue ? value : key) += c;
    } else if (c == ';') {
      finish();
    } else if (c == '=' && !inValue) {
      inValue = true;
    } else {
      (inValue ? value : key) += c;
    }
  }
  finish();
}

[[nodiscard]] bool ToNative(const std::string& os2Path, std::string* native)
{
  char buffer[PATH_MAX];
  if (LxToNativePath(os2Path.c_str(), buffer, sizeof buffer) != NO_ERROR)
    return false;
  *native = buffer;
  return true;
}

// A file name for a desktop entry from an object's title.
[[nodiscard]] std::string EntryFileName(const std::string& title)
{
  std::string name;
  for (char c : title)
    name += (c == '/' || static_cast<unsigned char>(c) < 0x20) ? '_' : c;
  if (name.empty() || name == "." || name == "..")
    name = "Program";
  if (name.size() > 200)
    name.resize(200);
  return name + ".desktop";
}

constexpr std::chrono::milliseconds OpenerAnswerWait{1000};

[[nodiscard]] bool Spawn(const std::string& native)
{
  const char* prog = getenv("OS2_XDG_OPEN");
  if (prog == nullptr || prog[0] == '\0')
    prog = "xdg-open";
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0)
    return false;
  bool ok = posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0) == 0;
  std::string progCopy = prog;
  std::string arg = native;
  char* argv[] = {progCopy.data(), arg.data(), nullptr};
  pid_t pid = 0;
  ok = ok && posix_spawnp(&pid, prog, &actions, nullptr, argv, environ) == 0;
  (void)posix_spawn_file_actions_destroy(&actions);
  if (!ok)
    return false;
  // A desktop's opener hands the file on and ends at once; one that fails
  // (no program for the file, a broken one) ends at once too, with a status
  // that says so. Its answer is awaited that long; an opener that runs on
  // (one that runs the program itself) is reaped in the background.
  const auto deadline = std::chrono::steady_clock::now() + OpenerAnswerWait;
  for (;;) {
    int status = 0;
    const pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid)
      return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (r < 0 && errno != EINTR)
      return true;
    if (std::chrono::steady_clock::now() >= deadline)
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
  }).detach();
  return true;
}

}  // namespace
}  // namespace os2

HOBJECT WinQueryObject(PCSZ objectId)
{
  if (objectId == nullptr || objectId[0] == '\0')
    return 0;
  std::string id = objectId;
  if (id == "<WP_DESKTOP>") {
    std::string dir = os2::DesktopDir();
    return os2::MakeDirs(dir, 0755) ? os2::HandleFor(dir) : 0;
  }
  if (id == "<XWP_TRASHCAN>") {
    std::string dir = os2::TrashFilesDir();
    return os2::MakeDirs(dir, 0700) ? os2::HandleFor(dir) : 0;
  }
  if (id.front() == '<')
    return 0;
  std::string native;
  struct stat st {};
  if (!os2::ToNative(id, &native) || stat(native.c_str(), &st) != 0)
    return 0;
  return os2::HandleFor(native);
}

BOOL WinOpenObject(HOBJECT object, ULONG view, BOOL flag)
{
  (void)view;
  (void)flag;
  std::string native;
  if (!os2::PathOf(object, &native))
    return FALSE;
  {
    os2::ObjectTable& t = os2::Objects();
    std::lock_guard<std::mutex> lock(t.mutex);
    os2::ShellObject& o = t.objects[object - 1];
    auto now = std::chrono::steady_clock::now();
    if (o.opened && now - o.lastOpen < os2::ReopenWindow)
      return TRUE;
    o.opened = true;
    o.lastOpen = now;
  }
  if (os2::Spawn(native))
    return TRUE;
  os2::ObjectTable& t = os2::Objects();
  std::lock_guard<std::mutex> lock(t.mutex);
  t.objects[object - 1].opened = false;
  return FALSE;
}

HOBJECT WinCreateObject(PCSZ className, PCSZ title, PCSZ setupString, PCSZ location, ULONG flags)
{
  if (className == nullptr || std::strcmp(className, "WPProgram") != 0 || title == nullptr)
    return 0;
  std::string folder;
  if (!os2::PathOf(WinQueryObject(location), &folder) || !os2::IsDirectory(folder))
    return 0;
  std::vector<std::pair<std::string, std::string>> pairs;
  os2::ParseSetup(setupString, &pairs);
  std::string exe, params, startDir;
  for (const auto& [key, value] : pairs) {
    if (os2::HasControlCharacter(value))
      return 0;
    if (key == "EXENAME" && !os2::ToNative(value, &exe))
      return 0;
    if (key == "STARTUPDIR" && !value.empty() && !os2::ToNative(value, &startDir))
      return 0;
    if (key == "PARAMETERS")
      params = value;
  }
  std::string name = title;
  if (exe.empty() || os2::HasControlCharacter(name))
    return 0;

  std::string text = "[Desktop Entry]\nType=Application\n";
  text += "Name=" + os2::EscapeString(name) + "\n";
  std::string exec = os2::ExecArgument(exe);
  if (!params.empty()) {
    exec += ' ';
    for (char c : params)
      exec += c == '%' ? std::string("%%") : std::string(1, c);
  }
  text += "Exec=" + os2::EscapeString(exec) + "\n";
  if (!startDir.empty())
    text += "Path=" + os2::EscapeString(startDir) + "\n";
  text += "Terminal=false\n";

  std::string file = folder + "/" + os2::EntryFileName(name);
  int openFlags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (flags == CO_FAILIFEXISTS ? O_EXCL : O_TRUNC);
  os2::UniqueFd fd(open(file.c_str(), openFlags, 0755));
  if (!fd.valid())
    return 0;
  bool ok = os2::WriteAll(fd.get(), text);
  if (fd.close() != 0)
    ok = false;
  if (!ok) {
    (void)unlink(file.c_str());
    return 0;
  }
  return os2::HandleFor(file);
}

HOBJECT WinCreateShadow(HOBJECT object, HOBJECT dest, ULONG reserved)
{
  (void)reserved;
  std::string target, folder;
  if (!os2::PathOf(object, &target) || !os2::PathOf(dest, &folder) || !os2::IsDirectory(folder))
    return 0;
  std::string base = target.substr(target.rfind('/') + 1);
  if (base.empty())
    return 0;
  std::string link = folder + "/" + base;
  if (symlink(target.c_str(), link.c_str()) != 0)
    return 0;
  return os2::HandleFor(link);
}
