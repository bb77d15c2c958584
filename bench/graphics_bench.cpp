// A screenful of text through the library's graphics: 60 lines of 120
// characters into a 1200 x 800 window, in a proportional and in a fixed
// font, each frame drawn once through GGraphics (top-down, as the panels
// draw) and once straight through the layer's WinDrawText with the same
// rectangles, so that the library's share of the cost shows.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "os2.h"
#include "quor/GProgram.h"
#include "quor/gui/GGraphics.h"
#include "quor/gui/GWindow.h"

namespace {

constexpr int Width = 1200;
constexpr int Height = 800;
constexpr int Rows = 60;
constexpr int Columns = 120;
constexpr int Frames = 40;

class BenchProgram : public GProgram
{
public:
  BenchProgram() : GProgram(false, false, false) {}
  virtual GWindow* getMainWindow() override { return nullptr; }
};

double seconds(std::chrono::steady_clock::duration d)
{
  return std::chrono::duration<double>(d).count();
}

// Different text on every line and frame, as a scrolling panel shows.
std::vector<GString> MakeLines(int frame)
{
  std::vector<GString> lines;
  for (int r = 0; r < Rows; r++) {
    std::string s;
    char head[32];
    (void)std::snprintf(head, sizeof head, "%05d FILE%04d.TXT ", frame * Rows + r, r);
    s = head;
    while (s.size() < Columns)
      s += static_cast<char>('a' + (s.size() * 7 + r + frame) % 26);
    lines.push_back(GString(s.c_str()));
  }
  return lines;
}

}  // namespace

int main()
{
  if (std::getenv("OS2_DISPLAY") == nullptr)
    (void)::setenv("OS2_DISPLAY", "headless", 1);
  HAB hab = WinInitialize(0);
  HMQ hmq = WinCreateMsgQueue(hab, 64);
  if (hab == 0 || hmq == 0) {
    std::fprintf(stderr, "graphics_bench: no message queue\n");
    return 1;
  }
  {
    BenchProgram program;
    GWindow window("", "", nullptr);
    (void)WinSetWindowPos(window.getHWND(), NULLHANDLE, 0, 0, Width, Height, SWP_SIZE | SWP_SHOW);
    std::vector<std::vector<GString>> frames;
    for (int f = 0; f < Frames; f++)
      frames.push_back(MakeLines(f));
    for (const char* font : {"9.WarpSans", "11.System VIO"}) {
      window.setFontNameSize(font);
      double library = 0;
      double layer = 0;
      for (int pass = 0; pass < 2; pass++) {
        GGraphics g(window);
        const int lineHeight = Height / Rows;
        const auto start = std::chrono::steady_clock::now();
        for (int f = 0; f < Frames; f++) {
          for (int r = 0; r < Rows; r++) {
            const GString& text = frames[static_cast<size_t>(f)][static_cast<size_t>(r)];
            const GRectangle rect(0, r * lineHeight, Width, lineHeight);
            if (pass == 0) {
              g.drawText(text, rect, GColor::BLACK, GColor::WHITE, GGraphics::LEFT, GGraphics::VCENTER);
            } else {
              RECTL sys = GGraphics::ToSystemRect(rect, g, false);
              (void)WinDrawText(g.getHandle(), text.length(), text.cstring(), &sys, 0x000000, 0xFFFFFF,
                                DT_ERASERECT | DT_VCENTER);
            }
          }
        }
        (pass == 0 ? library : layer) = seconds(std::chrono::steady_clock::now() - start) / Frames;
      }
      std::printf("%-14s %d lines of %d characters in %dx%d: GGraphics %.2f ms/frame, layer WinDrawText %.2f "
                  "ms/frame, library share %.1f %%\n",
                  font, Rows, Columns, Width, Height, library * 1000, layer * 1000,
                  library > 0 ? 100.0 * (library - layer) / library : 0.0);
    }
  }
  (void)WinDestroyMsgQueue(hmq);
  (void)WinTerminate(hab);
  return 0;
}
