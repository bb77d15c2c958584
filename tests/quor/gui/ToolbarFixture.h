// A visible, active top-level window that records the commands and hints
// that reach it, with a tool bar across it, and mouse input given as the
// display would give it.
#ifndef TESTS_QUOR_GUI_TOOLBARFIXTURE_H
#define TESTS_QUOR_GUI_TOOLBARFIXTURE_H

#include <memory>
#include <string>
#include <vector>

#include "os2/lxtest.h"
#include "quor/gui/GToolbar.h"
#include "quor/gui/GTooltip.h"
#include "quor/gui/GuiFixture.h"
#include "quor/resource/GAbstractCommand.h"

namespace guitest {

class RecordingTop : public GWindow
{
public:
  std::vector<std::string> commands;
  std::vector<std::string> hints;

  RecordingTop() : GWindow("BarTop", GString::Empty, nullptr, nullptr, GWindowClass::GENERIC, WS_VISIBLE, OPT_NATIVE_Y)
  {}
  virtual bool executeCommandFromMap(GAbstractCommand* cmd) override
  {
    commands.push_back(cmd->getIDString().cstring());
    return true;
  }
  virtual void updateHintString(const GString& hint) override { hints.push_back(hint.cstring()); }
};

class ToolbarTest : public GuiTest
{
protected:
  std::unique_ptr<RecordingTop> top;
  std::unique_ptr<GToolbar> bar;
  // Where the bar stands in its top-level window.
  static constexpr int BarX = 0, BarY = 10;

  // The top-level window at (x, y) of the screen, sized width x height, with
  // an empty bar 40 pixels high across it.
  void open(int x = 100, int y = 300, int width = 400, int height = 60)
  {
    top = std::make_unique<RecordingTop>();
    top->setWindowBounds(x, y, width, height);
    bar = std::make_unique<GToolbar>("Bar", GString::Empty, *top, GString::Empty);
    bar->setWindowBounds(BarX, BarY, width, 40);
    ASSERT_TRUE(WinSetActiveWindow(HWND_DESKTOP, top->getHWND()));
    pump();
  }

  void TearDown() override
  {
    bar.reset();
    top.reset();
    GuiTest::TearDown();
  }

  // Mouse input at a point of a window, given in its own coordinates.
  void mouse(ULONG kind, const GWindow& w, int x, int y)
  {
    POINTL p{x, y};
    ASSERT_TRUE(WinMapWindowPoints(w.getHWND(), top->getHWND(), &p, 1));
    LXINPUT in{kind, top->getHWND(), p.x, p.y, 1, FALSE, 0, 0, 0, 0, 0};
    ASSERT_TRUE(LxInjectInput(&in));
    pump();
  }
  void moveTo(const GWindow& w, int x, int y) { mouse(LXIN_MOTION, w, x, y); }
  // The button under the mouse holds it, so the first motion that leaves
  // it still goes to it; the next one reaches the window below.
  void enter(const GWindow& w, int x, int y)
  {
    moveTo(w, x, y);
    moveTo(w, x + 1, y);
  }
  void press(const GWindow& w, int x, int y) { mouse(LXIN_BUTTONDOWN, w, x, y); }
  void release(const GWindow& w, int x, int y) { mouse(LXIN_BUTTONUP, w, x, y); }

  static std::string tooltipText()
  {
    GWindow* tip = GTooltip::GetWindow();
    return tip != nullptr && tip->isVisible() ? tip->getText().cstring() : std::string();
  }
};

}  // namespace guitest

#endif
