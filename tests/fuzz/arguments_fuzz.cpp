// Feeds arbitrary parameter texts to the argument splitter, and arbitrary
// argument lists through the launcher's quoting: a list quoted and joined
// by blanks splits into the same list again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "../../os2/cp/process.h"
#include "quor/util/GProcessLauncher.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size > 16 * 1024)
    return 0;
  std::string text(reinterpret_cast<const char*>(data), size);

  for (const std::string& argument : os2::SplitArguments(text))
    if (argument.size() > text.size())
      std::abort();

  // The input is the list: arguments ended by zero bytes.
  std::vector<std::string> arguments;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); i++)
    if (i == text.size() || text[i] == '\0') {
      if (i > start || i < text.size())
        arguments.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  std::string line;
  for (const std::string& argument : arguments) {
    GString quoted = GProcessLauncher::QuoteParameter(GString(argument.c_str()));
    if (!line.empty())
      line += ' ';
    line.append(quoted.cstring(), static_cast<size_t>(quoted.length()));
  }
  if (os2::SplitArguments(line) != arguments)
    std::abort();
  return 0;
}
