// Compiles a generated resource script of the size of a large program's own
// (2,000 texts, 100 dialogs, 20 menus), from text and from a file, reads its
// lines from the file (from the stream's buffer, and byte by byte beside it),
// and resolves texts through the compiled table.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "os2.h"
#include "quor/io/GFileInputStream.h"
#include "quor/resource/GRcCompiler.h"
#include "quor/resource/GRcTokenizer.h"
#include "quor/resource/GResourceTable.h"

namespace {

// Builds one resource script in memory and times its compilation, its reading line by line and
// lookups in the compiled result. Script() makes the text once, and every benchmark takes its
// input from it, either directly or through a ScriptFile that writes it to disk for the run. This
// setup comes before each timed loop, so only compiling, reading or lookup is measured. The names
// a dialog or menu refers to are written ahead of it: texts first, then the key table, menus and
// dialogs.
std::string MakeScript()
{
  std::string s;
  // One mebibyte is more than the finished script needs, so the appends do not reallocate.
  s.reserve(1 << 20);
  s += "// Generated for the benchmark.\n#define APPNAME \"Tarvo\"\n#define BUTTON_WIDTH (8 + 2)\n";
  for (int i = 0; i < 2000; i++) {
    std::string n = std::to_string(i);
    s += "Txt_" + n + " = text(text=\"Text number " + n + " of " + "the program\" hint=\"Hint for text " + n +
         "\" alt1=\"T" + n + "\")\n";
  }
  s += "Keys = acceltable(cmdCopy(key=VK_F5) cmdMove(key=VK_F6) cmdFind(key=f control shift))\n";
  for (int m = 0; m < 20; m++) {
    s += "Menu" + std::to_string(m) + " = menu(\n";
    for (int p = 0; p < 5; p++) {
      s += "  popup(text=%Txt_" + std::to_string(p) + ")(\n";
      // Ids run on across the popups of a menu: popup 4, item 7 gives cmd39, so each menu has 40
      // different ids.
      for (int i = 0; i < 8; i++)
        s += "    item(id=cmd" + std::to_string(p * 8 + i) + " text=%Txt_" + std::to_string(i) + " key=VK_F" +
             std::to_string(i + 1) + ")\n";
      s += "    separator()\n  )\n";
    }
    s += ")\n";
  }
  for (int d = 0; d < 100; d++) {
    // The remainder keeps the menu number within the 20 written above: Dlg57 gets Menu17, and each
    // menu serves five dialogs.
    s += "Dlg" + std::to_string(d) + " = dialog(text=%Txt_" + std::to_string(d) +
         " width=60 height=20 layout=border acceltable=Keys menu=Menu" + std::to_string(d % 20) + ")(\n";
    for (int c = 0; c < 10; c++) {
      std::string id = std::to_string(c);
      s += "  statictext(id=Label" + id + " text=%Txt_" + id + " xpos=2 ypos=" + std::to_string(c + 1) +
           " width=20 height=1)\n";
      s += "  textentry(id=Entry" + id + " xpos=24 ypos=" + std::to_string(c + 1) + " width=30 maxtext=260)\n";
    }
    s += "  pushbutton(id=DLG_OK text=APPNAME width=BUTTON_WIDTH default)\n"
         "  pushbutton(id=DLG_CANCEL text=%Txt_1 width=BUTTON_WIDTH escape)\n)\n";
  }
  return s;
}

const std::string& Script()
{
  // Built at the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::string script = MakeScript();
  return script;
}

void BM_CompileFromText(benchmark::State& state)
{
  GString text(Script().c_str());
  for (auto _ : state) {
    // Tokenizer and table are made and destroyed in each iteration, so their destruction counts in
    // the time too.
    GRcTokenizer tokenizer(text, false);
    aptr<GResourceTable> table = GRcCompiler::ParseResources(tokenizer);
    benchmark::DoNotOptimize(table.get());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(Script().size()));
}
BENCHMARK(BM_CompileFromText)->Unit(benchmark::kMillisecond);

// The script in a file of a private directory, removed with the object.
class ScriptFile
{
public:
  ScriptFile()
  {
    std::random_device random;
    // Two random numbers in the name keep runs at the same time out of each other's directory.
    dir = std::filesystem::temp_directory_path() /
          ("tarvo-rc-bench-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path native = dir / "bench.rc";
    {
      // The inner block closes the stream, which flushes the script to disk before anyone opens
      // the file by its path.
      std::ofstream out(native, std::ios::binary);
      out << Script();
    }
    mapped = LxFromNativePath(native.c_str(), path, sizeof path) == NO_ERROR;
  }
  ~ScriptFile()
  {
    // With an error code remove_all reports failure without throwing; an exception leaving a
    // destructor would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  // A copy's destructor would delete the directory while the other object still uses it.
  ScriptFile(const ScriptFile&) = delete;
  ScriptFile& operator=(const ScriptFile&) = delete;

  // The program's path of the file, or null where it has none.
  const char* os2Path() const { return mapped ? path : nullptr; }

private:
  std::filesystem::path dir;
  char path[CCHMAXPATH] = {};
  bool mapped = false;
};

void BM_CompileFromFile(benchmark::State& state)
{
  ScriptFile file;
  if (file.os2Path() == nullptr) {
    state.SkipWithError("no program path for the script file");
    return;
  }
  for (auto _ : state) {
    // Here the tokenizer gets a path and true, not the text and false, so opening and reading the
    // file is part of the time.
    GRcTokenizer tokenizer(GString(file.os2Path()), true);
    aptr<GResourceTable> table = GRcCompiler::ParseResources(tokenizer);
    benchmark::DoNotOptimize(table.get());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(Script().size()));
}
BENCHMARK(BM_CompileFromFile)->Unit(benchmark::kMillisecond);

// The script's lines read from its file as the compiler reads them, and
// byte by byte through the stream's single-byte read, as every stream can.
void ReadLines(benchmark::State& state, bool byBytes)
{
  ScriptFile file;
  if (file.os2Path() == nullptr) {
    state.SkipWithError("no program path for the script file");
    return;
  }
  for (auto _ : state) {
    // A new stream in each iteration starts again at the first line.
    GFileInputStream in{GString(file.os2Path())};
    GString line;
    long lines = 0;
    for (;;) {
      // The qualified call bypasses virtual dispatch and runs the base class's readLine on the
      // same stream.
      if (byBytes)
        in.GInputStream::readLine(line);
      else
        in.readLine(line);
      // An empty result ends the loop. The script has no blank lines, so none can be taken for the
      // end.
      if (line.length() == 0)
        break;
      ++lines;
    }
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(Script().size()));
}

void BM_ReadLinesFromTheBuffer(benchmark::State& state)
{
  ReadLines(state, false);
}
BENCHMARK(BM_ReadLinesFromTheBuffer)->Unit(benchmark::kMillisecond);

void BM_ReadLinesByteByByte(benchmark::State& state)
{
  ReadLines(state, true);
}
BENCHMARK(BM_ReadLinesByteByByte)->Unit(benchmark::kMillisecond);

void BM_LoadText(benchmark::State& state)
{
  GRcTokenizer tokenizer(GString(Script().c_str()), false);
  aptr<GResourceTable> table = GRcCompiler::ParseResources(tokenizer);
  int i = 0;
  for (auto _ : state) {
    GString key("%Txt_");
    // The index wraps at the number of texts MakeScript writes: after 1999 comes 0 again. Change
    // both numbers together, or some keys will name no text.
    key += (i++ % 2000);
    benchmark::DoNotOptimize(table->loadText(key, LT_PREFER_ALTS, 10));
  }
}
BENCHMARK(BM_LoadText);

}  // namespace

BENCHMARK_MAIN();
