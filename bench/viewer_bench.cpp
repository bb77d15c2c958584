// The text viewer control on a generated text of mixed line lengths, tabs and
// some UTF-8 (100 MB, about 1.6 million lines, unless a size in megabytes is
// given): appending every line and painting the first screen, page down and
// one-line scrolls at the end, and a search for a string that occurs once
// near the end, beside `wc -l` and `grep -c` of the same file in the same
// run, and the memory the text takes beside the file's size.
//
// Usage: viewer_bench [MEGABYTES]   (or TARVO_VIEWER_BENCH_MB; default 100)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "../tests/support/TempDir.h"
#include "BenchSupport.h"
#include "os2.h"
#include "quor/GProgram.h"
#include "quor/gui/GTextViewer.h"

namespace {

using namespace bench;

const char* const Needle = "needle-once-7f3a";

// Lines of 0 to 160 bytes, averaging about 62, with tabs and a few words of
// accented and East Asian text; the needle once, a few lines before the end.
size_t MakeText(const std::string& path, size_t bytes)
{
  std::ofstream out(path, std::ios::binary);
  std::mt19937 random(11);
  const char* words[] = {"alpha",   "beta", "\tgamma", "delta", "caf\xC3\xA9", "\xE6\x97\xA5\xE6\x9C\xAC",
                         "epsilon", "zeta", "eta,",    "theta", "(iota)",      "kappa"};
  size_t written = 0;
  size_t lines = 0;
  std::string line;
  const size_t needleAt = bytes - std::min<size_t>(bytes / 10, 4096);
  bool needleWritten = false;
  while (written < bytes) {
    line.clear();
    const size_t target = random() % 118;
    while (line.size() < target)
      line += std::string(words[random() % 12]) + ' ';
    if (!needleWritten && written >= needleAt) {
      line += Needle;
      needleWritten = true;
    }
    line += '\n';
    out << line;
    written += line.size();
    lines++;
  }
  return lines;
}

// The wall time of a shell command and its first number of output.
double RunTimed(const std::string& command, long long& answer)
{
  double millis = 0;
  answer = -1;
  millis = Time([&] {
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
      return;
    if (std::fscanf(pipe, "%lld", &answer) != 1)
      answer = -1;
    (void)pclose(pipe);
  });
  return millis;
}

}  // namespace

int main(int argc, char** argv)
{
  long megabytes = 100;
  if (const char* env = std::getenv("TARVO_VIEWER_BENCH_MB"))
    megabytes = std::max(1L, std::atol(env));
  if (argc > 1)
    megabytes = std::max(1L, std::atol(argv[1]));
  support::TempDir dir("viewer-bench");
  if (!dir.valid()) {
    std::fprintf(stderr, "viewer_bench: no temporary directory\n");
    return 1;
  }
  const std::string path = (dir / "text.txt").string();
  const size_t lineCount = MakeText(path, size_t(megabytes) * 1000 * 1000);
  std::string content = support::ReadFile(path);
  const double fileBytes = double(content.size());

  long long wcLines = 0;
  long long grepCount = 0;
  const double wcMillis = RunTimed("wc -l < '" + path + "'", wcLines);
  const double grepMillis = RunTimed(std::string("grep -c '") + Needle + "' '" + path + "'", grepCount);

  if (std::getenv("OS2_DISPLAY") == nullptr)
    (void)::setenv("OS2_DISPLAY", "headless", 1);
  HAB hab = WinInitialize(0);
  HMQ hmq = WinCreateMsgQueue(hab, 64);
  if (hab == 0 || hmq == 0) {
    std::fprintf(stderr, "viewer_bench: no message queue\n");
    return 1;
  }
  int result = 0;
  {
    BenchProgram program;
    GWindow top("", "", nullptr);
    (void)WinSetWindowPos(top.getHWND(), NULLHANDLE, 0, 0, 800, 600, SWP_SIZE | SWP_SHOW);
    GTextViewer::SearchParams params;
    GTextViewer viewer(&params, "Viewer", "", top, false, false);
    viewer.setWindowBounds(0, 0, 800, 600);
    Pump(hab);

    // As the file loader does: adopt the lines without painting, then
    // refresh once.
    const long long before = Resident();
    const double appendMillis = Time([&] {
      const char* p = content.data();
      const char* end = p + content.size();
      while (p < end) {
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        const char* stop = nl == nullptr ? end : nl + 1;
        GString* line = new GString(int(stop - p));
        line->append(p, int(stop - p));
        viewer.appendLine(line, true, false);
        p = stop;
      }
    });
    const double paintMillis = Time([&] {
      viewer.refreshView();
      Pump(hab);
    });
    // Measured while the file's bytes are still held, so that their release
    // does not count against the text.
    const long long textBytes = Resident() - before;
    std::string().swap(content);

    // Page down and one-line scrolls at the end of the text, each painted.
    const int rounds = 200;
    viewer.navigateBottom(false);
    viewer.navigatePageUp(false);
    Pump(hab);
    for (int i = 0; i < rounds / 2; i++)
      viewer.navigatePageUp(false);
    Pump(hab);
    double pageMax = 0;
    double pageSum = 0;
    for (int i = 0; i < rounds / 2; i++) {
      const double t = Time([&] {
        viewer.navigatePageDown(false);
        Pump(hab);
      });
      pageSum += t;
      pageMax = std::max(pageMax, t);
    }
    double lineMax = 0;
    double lineSum = 0;
    for (int i = 0; i < rounds; i++) {
      const double t = Time([&] {
        if (i % 2 == 0)
          (void)viewer.onVScrollLineUp();
        else
          (void)viewer.onVScrollLineDown();
        Pump(hab);
      });
      lineSum += t;
      lineMax = std::max(lineMax, t);
    }

    params.searchString = Needle;
    viewer.navigateTop(false);
    bool found = false;
    const double searchMillis = Time([&] { found = viewer.findNextTextAndSelect(); });

    std::printf("text: %.1f MB, %zu lines (%d display lines); wc -l says %lld\n", fileBytes / 1e6, lineCount,
                viewer.getLinesCount(), wcLines);
    std::printf("append and first paint: %8.1f ms   wc -l: %8.1f ms   ratio %.2f (goal 3); the paint %.1f ms\n",
                appendMillis + paintMillis, wcMillis, (appendMillis + paintMillis) / wcMillis, paintMillis);
    std::printf("search near the end:    %8.1f ms   grep -c: %6.1f ms   ratio %.2f (goal 3)%s\n", searchMillis,
                grepMillis, searchMillis / grepMillis, found && grepCount == 1 ? "" : "  NOT FOUND");
    std::printf("memory of the text:     %8.1f MB   file: %8.1f MB   ratio %.2f (goal 2)\n", double(textBytes) / 1e6,
                fileBytes / 1e6, double(textBytes) / fileBytes);
    std::printf("page down:  mean %.3f ms, max %.3f ms (goal 2)\n", pageSum / (rounds / 2), pageMax);
    std::printf("line scroll: mean %.3f ms, max %.3f ms (goal 2)\n", lineSum / rounds, lineMax);
    if (!found)
      result = 1;
  }
  (void)WinDestroyMsgQueue(hmq);
  (void)WinTerminate(hab);
  return result;
}
