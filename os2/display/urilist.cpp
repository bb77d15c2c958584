/*
 * Turns a URI list into paths that exist on this machine. parseUriList cuts the text into lines
 * and hands each candidate to localPath, which strips scheme and host, decodes the escapes and
 * then checks the result. Refused lines leave no trace in the returned vector.
 */
#include "urilist.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "../cp/percent.h"

namespace os2::display {

namespace {

std::string hostName()
{
  char h[256] = {};
  if (::gethostname(h, sizeof h - 1) != 0)
    return "";
  return h;
}

}  // namespace

bool localPath(std::string uri, std::string& path)
{
  // A zero byte would end the path early wherever it is used.
  if (uri.find('\0') != std::string::npos)
    return false;
  if (uri.size() < 5 || !(std::strncmp(uri.c_str(), "file:", 5) == 0 || std::strncmp(uri.c_str(), "FILE:", 5) == 0))
    return false;
  std::string rest = uri.substr(5);
  if (rest.rfind("//", 0) == 0) {
    size_t slash = rest.find('/', 2);
    if (slash == std::string::npos)
      return false;
    std::string host = rest.substr(2, slash - 2);
    if (!host.empty() && host != "localhost" && host != hostName())
      return false;
    rest = rest.substr(slash);
  }
  // Tested before decoding, so a file name may still contain an escaped %23.
  if (rest.empty() || rest[0] != '/' || rest.find_first_of("?#") != std::string::npos)
    return false;
  std::string decoded;
  if (!PercentDecode(rest, decoded))
    return false;
  // "/tmp/dir/" becomes "/tmp/dir"; otherwise the loop below would meet an empty last step.
  while (decoded.size() > 1 && decoded.back() == '/')
    decoded.pop_back();
  if (decoded == "/")
    return false;
  // Checks the decoded text, so "%2E%2E" is caught as "..".
  for (size_t start = 1; start <= decoded.size();) {
    size_t end = decoded.find('/', start);
    if (end == std::string::npos)
      end = decoded.size();
    std::string step = decoded.substr(start, end - start);
    if (step.empty() || step == "." || step == "..")
      return false;
    start = end + 1;
  }
  // lstat does not follow a final symbolic link, so a dangling link counts as existing.
  struct stat st {};
  if (::lstat(decoded.c_str(), &st) != 0)
    return false;
  path = decoded;
  return true;
}

std::vector<std::string> parseUriList(const std::string& data)
{
  std::vector<std::string> out;
  size_t start = 0;
  while (start < data.size()) {
    size_t end = data.find('\n', start);
    if (end == std::string::npos)
      end = data.size();
    std::string line = data.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    std::string path;
    if (!line.empty() && line[0] != '#' && localPath(line, path))
      out.push_back(path);
  }
  return out;
}

}  // namespace os2::display
