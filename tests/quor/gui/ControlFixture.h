// A shown top-level window for the controls, and a control that counts the
// value reports that would reach its dialog.
#ifndef TESTS_QUOR_GUI_CONTROLFIXTURE_H
#define TESTS_QUOR_GUI_CONTROLFIXTURE_H

#include <memory>

#include "quor/gui/GuiFixture.h"

namespace guitest {

class ControlTest : public GuiTest
{
protected:
  std::unique_ptr<GWindow> top;

  void SetUp() override
  {
    GuiTest::SetUp();
    top = std::make_unique<GWindow>("", "", nullptr);
    ASSERT_TRUE(WinSetWindowPos(top->getHWND(), NULLHANDLE, 0, 0, 400, 300, SWP_SIZE | SWP_SHOW));
  }

  void TearDown() override
  {
    top.reset();
    GuiTest::TearDown();
  }

  // Sizes the control and lets it lay out and paint.
  void place(GWindow& w, int width, int height)
  {
    w.setWindowBounds(0, 0, width, height);
    w.layout();
    pump();
  }
};

// Counts the reports that are not held back by the control-change filter.
template <class Control>
class Counting : public Control
{
public:
  int reports = 0;
  using Control::Control;
  virtual void sendCtrlChanged() override
  {
    if (!this->isInCtrlChangedFilter())
      reports++;
    Control::sendCtrlChanged();
  }
};

}  // namespace guitest

#endif
