// Feeds arbitrary command texts to the program's switch reader and asks it
// the questions the start asks: every word is a piece of the text, an
// option's value is a word, and the questions never fail.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "quor/util/GCmdLineParameters.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size > 16 * 1024)
    return 0;
  std::string text(reinterpret_cast<const char*>(data), size);
  text = text.substr(0, text.find('\0'));
  GCmdLineParameters params{GString(text.c_str())};
  size_t total = 0;
  for (int i = 0; i < params.getCount(); i++) {
    const GString& word = params.getParameter(i);
    total += static_cast<size_t>(word.length());
    // Quotes are taken off, backslashes kept: each word stands in the text.
    if (text.find(word.cstring()) == std::string::npos)
      std::abort();
  }
  if (total > text.size())
    std::abort();
  for (const char* option : {"-leftDir", "-rightDir", "-iniFile", "-rcFile", "-logFile", "-delIni"}) {
    const GString value = params.getOptionValue(option, "<none>");
    if (value != GString("<none>") && !params.containsParameter(value, false))
      std::abort();
  }
  (void)params.isHelpRequested();

  // The same words as an argument vector give the same list.
  std::vector<std::string> words;
  for (int i = 0; i < params.getCount(); i++)
    words.emplace_back(params.getParameter(i).cstring());
  std::vector<char*> argv{const_cast<char*>("vorn")};
  for (std::string& w : words)
    argv.push_back(w.data());
  GCmdLineParameters again(static_cast<int>(argv.size()), argv.data());
  if (again.getCount() != params.getCount())
    std::abort();
  for (int i = 0; i < again.getCount(); i++)
    if (again.getParameter(i) != params.getParameter(i))
      std::abort();
  return 0;
}
