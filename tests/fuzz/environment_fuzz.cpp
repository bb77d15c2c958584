// Feeds arbitrary lines to the environment: as the entries of the Linux
// environment turned into an OS/2 block and back, and as SET assignments with
// %NAME% references on the library's copy. Entries the layer does not
// convert come back unchanged, and a reference to a defined variable gives
// its value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../../os2/cp/environment.h"
#include "quor/util/GEnvironment.h"

namespace {

bool Converted(const std::string& name)
{
  for (const char* n : {"PATH", "HOME", "TMP", "TEMP", "COMSPEC", "TMPDIR", "TERM"})
    if (name == n)
      return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size > 16 * 1024)
    return 0;
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i <= size; i++) {
    if (i == size || data[i] == '\n' || data[i] == '\0') {
      lines.push_back(line);
      line.clear();
    } else {
      line += static_cast<char>(data[i]);
    }
  }

  std::string block = os2::MakeOs2EnvironmentBlock(lines);
  if (block.size() < 2 || block[block.size() - 1] != '\0' || block[block.size() - 2] != '\0')
    std::abort();
  std::vector<std::string> back = os2::NativeEnvironment(block.c_str(), false);
  for (const std::string& entry : lines) {
    size_t eq = entry.find('=');
    if (eq == 0 || eq == std::string::npos || Converted(entry.substr(0, eq)))
      continue;
    bool found = false;
    for (const std::string& b : back)
      found = found || b == entry;
    if (!found)
      std::abort();
  }

  GEnvironment env(block.c_str());
  for (const std::string& assignment : lines)
    env.setEnvironmentVar(GString(assignment.c_str()));
  env.setEnvironmentVar("TARVOFUZZVALUE=v%alue");
  env.setEnvironmentVar("TARVOFUZZREF=<%TARVOFUZZVALUE%>");
  if (env.getEnvironmentVar("TARVOFUZZREF", "") != "<v%alue>")
    std::abort();
  (void)env.makeString('=', '\n', '\0', '\0');
  return 0;
}
