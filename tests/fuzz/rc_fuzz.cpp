// Feeds arbitrary scripts to the resource-script compiler: as text, as a file
// that may include itself, and as the definition text of one dialog component.
// Every outcome must be a table or a GRcException; anything else aborts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "os2.h"
#include "FuzzSupport.h"
#include "quor/exceptions/GRcException.h"
#include "quor/resource/GComponentParams.h"
#include "quor/resource/GRcCompiler.h"
#include "quor/resource/GRcTokenizer.h"
#include "quor/resource/GResourceTable.h"
#include "quor/resource/GTextResource.h"

namespace {

// The script file of this process, named "fuzz.rc" so that an input holding
// #include "fuzz" includes itself.
struct ScriptFile {
  std::filesystem::path native;
  GString path;

  ScriptFile()
  {
    std::filesystem::path dir = fuzz::Scratch();
    native = dir / "fuzz.rc";
    char buffer[CCHMAXPATH];
    if (LxFromNativePath(native.c_str(), buffer, sizeof buffer) != NO_ERROR)
      std::abort();
    path = buffer;
  }
};

ScriptFile& File()
{
  static ScriptFile file;
  return file;
}

void Exercise(const GResourceTable& table)
{
  // Resolve every text once in each preference, so resolution is fuzzed too.
  const GKeyBag<GTextResource>& texts = table.getTextResources();
  for (int i = 0; i < texts.getCount() && i < 64; i++) {
    GString key("%");
    key += texts.getKey(i);
    for (int flags : {0, 1, 2, 4, 8, 0x10, 0x20, 0x41})
      (void)table.loadText(key, flags, 8);
    // Every text the table lists loads by its key; a text that refers to
    // nothing comes back as it was compiled.
    const GString& text = texts.getIndexedItem(i).getText();
    if (!text.isEmpty() && text.indexOf('%') < 0 && table.loadText(key, LT_PREFER_TEXT, 0) != text)
      std::abort();
  }
}

template <class F>
void ExpectOnlyRcErrors(F run)
{
  try {
    run();
  } catch (GRcException&) {
  } catch (...) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size > 64 * 1024)
    return 0;
  GString script;
  script.append(reinterpret_cast<const char*>(data), static_cast<int>(size));

  ExpectOnlyRcErrors([&] {
    GRcTokenizer tokenizer(script, false);
    aptr<GResourceTable> table = GRcCompiler::ParseResources(tokenizer);
    Exercise(*table);
  });

  ScriptFile& file = File();
  {
    std::ofstream out(file.native, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  ExpectOnlyRcErrors([&] {
    GRcTokenizer tokenizer(file.path, true);
    aptr<GResourceTable> table = GRcCompiler::ParseResources(tokenizer);
    Exercise(*table);
  });

  ExpectOnlyRcErrors([&] { GComponentParams component(script); });
  return 0;
}
