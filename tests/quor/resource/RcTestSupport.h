#ifndef RCTESTSUPPORT_H
#define RCTESTSUPPORT_H

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "os2.h"
#include "quor/exceptions/GRcException.h"
#include "quor/resource/GRcCompiler.h"
#include "quor/resource/GRcTokenizer.h"
#include "quor/resource/GResourceTable.h"
#include "support/TempDir.h"

// Compiles a script given as text.
inline aptr<GResourceTable> CompileScript(const char* script)
{
  GRcTokenizer tokenizer(GString(script), false);
  return GRcCompiler::ParseResources(tokenizer);
}

// The code of the error that compiling the script raises; -1 when it compiles.
inline int RcErrorCode(const char* script, std::string* message = nullptr)
{
  try {
    CompileScript(script);
  } catch (GRcException& e) {
    if (message != nullptr)
      *message = e.getMessage().cstring();
    return e.getCode();
  }
  return -1;
}

// The first line of an error text: "Error:\t" and the message.
inline std::string RcErrorLine(const std::string& message)
{
  size_t end = message.find('\n');
  std::string line = message.substr(0, end);
  return line.rfind("Error:\t", 0) == 0 ? line.substr(7) : line;
}

// A fresh directory for script files, removed at the end of the test.
class RcScriptDir
{
private:
  support::TempDir scratch{"rc"};
  std::filesystem::path dir{scratch.path()};

public:
  RcScriptDir() = default;
  RcScriptDir(const RcScriptDir&) = delete;
  RcScriptDir& operator=(const RcScriptDir&) = delete;

  // Writes the file and answers its path in the program's own form.
  GString write(const std::string& name, const std::string& text) const
  {
    std::filesystem::create_directories((dir / name).parent_path());
    std::ofstream out(dir / name, std::ios::binary);
    out << text;
    out.close();
    return path(name);
  }

  GString path(const std::string& name) const
  {
    char buffer[CCHMAXPATH];
    std::filesystem::path native = dir / name;
    if (LxFromNativePath(native.c_str(), buffer, sizeof buffer) != NO_ERROR)
      return GString(native.c_str());
    return GString(buffer);
  }
};

#endif
