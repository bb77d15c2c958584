// vorn-rc-check FILE: compiles a resource script as the program does at start
// and says what is wrong with it, or what it holds.
//
// The exit status is 0 for a script that compiles and holds what the program
// needs, 1 for a script with an error or a lack and 2 for a wrong command line, so that a build or a shell script can
// check a script before the program meets it.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "os2.h"
#include "quor/exceptions/GException.h"
#include "quor/exceptions/GRcException.h"
#include "quor/resource/GRcCompiler.h"
#include "quor/resource/GRcIncludeModule.h"
#include "quor/resource/GRcTokenizer.h"
#include "quor/resource/GResourceTable.h"
#include "vorn/app/VornRequiredResources.h"

namespace {

// The compiler works on the program's own path form; users read Linux paths.
std::string NativePath(const GString& path)
{
  char buffer[CCHMAXPATH];
  if (LxToNativePath(path.cstring(), buffer, sizeof buffer) != NO_ERROR)
    return path.cstring();
  return buffer;
}

std::string ProgramPath(const char* native)
{
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(native, error);
  if (error)
    absolute = native;
  char buffer[CCHMAXPATH];
  if (LxFromNativePath(absolute.c_str(), buffer, sizeof buffer) != NO_ERROR)
    return absolute.string();
  return buffer;
}

// The first line of the exception's message holds the error text after its
// "Error:" label; the rest repeats the position that the tokenizer still has.
std::string ErrorText(const GString& message)
{
  std::string text = message.cstring();
  text = text.substr(0, text.find('\n'));
  const std::string label = "Error:\t";
  if (text.rfind(label, 0) == 0)
    text = text.substr(label.size());
  return text;
}

std::string WithoutLineEnd(const GString& line)
{
  std::string text = line.cstring();
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
    text.pop_back();
  return text;
}

void PrintError(const GRcTokenizer* tokenizer, const std::string& text, int code, const char* fallbackPath)
{
  const GRcIncludeModule* module = tokenizer != nullptr ? tokenizer->getCurrentModule() : nullptr;
  std::string where = module != nullptr ? NativePath(module->getPath()) : std::string(fallbackPath);
  if (module != nullptr && module->getLineNr() != 0)
    where += ":" + std::to_string(module->getLineNr());
  std::fprintf(stderr, "%s: error %d: %s\n", where.c_str(), code, text.c_str());
  if (module != nullptr && module->getLineNr() != 0)
    std::fprintf(stderr, "    %s\n", WithoutLineEnd(module->getCurrentLine()).c_str());
  // The innermost file is named above; the files that included it follow.
  int depth = tokenizer != nullptr ? tokenizer->getIncludeDepth() : 0;
  for (int i = depth - 2; i >= 0; i--)
    std::fprintf(stderr, "  included from %s\n", NativePath(tokenizer->getIncludeModule(i)->getPath()).c_str());
}

void PrintSummary(const char* path, const GResourceTable& table)
{
  std::printf("%s: %d texts, %d menus, %d accelerator tables, %d tool bars, %d dialogs, %d icons\n", path,
              table.getTextResources().getCount(), table.getMenuResources().getCount(),
              table.getAccelResources().getCount(), table.getToolbarResources().getCount(),
              table.getDialogResources().getCount(), table.getIconResources().getCount());
}

}  // namespace

int main(int argc, char* argv[])
{
  if (argc != 2 || std::strcmp(argv[1], "--help") == 0) {
    std::fprintf(argc == 2 ? stdout : stderr,
                 "Usage: vorn-rc-check FILE\n"
                 "Compiles the resource script FILE and prints its first error with the file, line and\n"
                 "source line, or a summary of the resources it holds.\n");
    return argc == 2 ? 0 : 2;
  }
  const char* path = argv[1];
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    std::fprintf(stderr, "%s: error: no such file\n", path);
    return 1;
  }
  // The tokenizer outlives the compile, so that an error can still name the
  // file and line it had reached.
  std::unique_ptr<GRcTokenizer> tokenizer;
  try {
    tokenizer = std::make_unique<GRcTokenizer>(GString(ProgramPath(path).c_str()), true);
    aptr<GResourceTable> table = GRcCompiler::ParseResources(*tokenizer);
    const GString missing = VornMissingResources(*table);
    if (!missing.isEmpty()) {
      std::fprintf(stderr, "%s: error: the program needs resources the script lacks: %s\n", path, missing.cstring());
      return 1;
    }
    PrintSummary(path, *table);
    return 0;
  } catch (GRcException& e) {
    PrintError(tokenizer.get(), ErrorText(e.getMessage()), e.getCode(), path);
  } catch (GException& e) {
    PrintError(tokenizer.get(), WithoutLineEnd(e.getMessage()), 0, path);
  }
  return 1;
}
