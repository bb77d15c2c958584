// A shown top-level window for the controls, and a control that counts the
// value reports that would reach its dialog.
#ifndef TESTS_QUOR_GUI_CONTROLFIXTURE_H
#define TESTS_QUOR_GUI_CONTROLFIXTURE_H

#include <memory>

#include "quor/gui/DialogFixture.h"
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

// A dialog frame, not yet run, whose top-level panel takes the controls; the
// script also holds a page for tabbed panels.
class ControlInDialogTest : public dialogtest::DialogTest
{
protected:
  std::unique_ptr<GDialogFrame> frame;

  void SetUp() override
  {
    DialogTest::SetUp();
    addResources("DlgControls = dialog(width=50 height=20)()\n"
                 "DlgPage = dialog(text=\"Page text\" width=40 height=10)()\n");
    frame = std::make_unique<GDialogFrame>(&handler, resource("DlgControls"));
  }

  void TearDown() override
  {
    frame.reset();
    DialogTest::TearDown();
  }

  GDialogPanel& panel() { return frame->getTopLevelPanel(); }
};

}  // namespace guitest

#endif
