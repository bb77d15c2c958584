// A user who acts on the modal dialog that the code under test opens, the
// program's own dialogs and texts lent to a test's program object, and a
// panel that opens them.
#ifndef TESTS_VORN_DIALOGACTOR_H
#define TESTS_VORN_DIALOGACTOR_H

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "PanelViewFixture.h"
#include "os2.h"
#include "quor/GProgram.h"
#include "quor/gui/GDialogFrame.h"
#include "quor/gui/GDialogPanel.h"
#include "quor/gui/GDialogToolkit.h"
#include "quor/gui/GPushButton.h"
#include "quor/gui/GWindow.h"
#include "quor/gui/ResourceLoan.h"
#include "vorn/resources/VornRcSupport.h"

namespace vorntest {

// Each tick of its timer plays one step on the active dialog once that runs.
// A dialog that has not run the whole script within a generous bound is
// dismissed with "timeout", so that a broken script fails instead of hanging.
class DialogActor : public GWindow
{
public:
  using Step = std::function<void(GDialogPanel&)>;
  std::vector<Step> steps;
  size_t next = 0;
  int ticks = 0;
  bool timedOut = false;
  bool running = false;
  // A step that waits handles messages itself, ticks among them: those play
  // nothing on its dialog until it returns (a dialog it opened plays on).
  GDialogFrame* stepFrame = nullptr;
  // Leaves message boxes (dialogs with the text "Txt") to a MessageBoxReader.
  bool skipMessageBoxes = false;

  DialogActor() : GWindow("DialogActor", GString::Empty, nullptr) {}
  virtual ~DialogActor() override { stop(); }

  void stop()
  {
    if (running)
      stopTimer("act");
    running = false;
  }

  // The steps for the next dialog; the last one should end it.
  void play(std::initializer_list<Step> script)
  {
    steps = script;
    next = 0;
    ticks = 0;
    timedOut = false;
    stop();
    startTimer("act", 10);
    running = true;
  }

  virtual bool onTimer(const GString&, GObject*) override
  {
    auto* frame = dynamic_cast<GDialogFrame*>(GWindow::GetWindowFromHWND(WinQueryActiveWindow(HWND_DESKTOP)));
    if (frame != nullptr && frame == stepFrame)
      return true;
    if (++ticks > 1000) {
      stop();
      timedOut = true;
      if (frame != nullptr && frame->isExecuting())
        frame->dismiss("timeout");
      return true;
    }
    if (frame == nullptr || !frame->isExecuting())
      return true;
    if (skipMessageBoxes && IsMessageBox(*frame))
      return true;
    if (next + 1 >= steps.size())
      stop();
    if (next < steps.size()) {
      GDialogFrame* const outer = stepFrame;
      stepFrame = frame;
      steps[next++](frame->getTopLevelPanel());
      stepFrame = outer;
    }
    return true;
  }

  static bool IsMessageBox(GDialogFrame& frame)
  {
    try {
      (void)frame.getTopLevelPanel().getComponentByID("Txt");
      return true;
    } catch (GException&) {
      return false;
    }
  }

  static void Press(GDialogPanel& panel, const char* id)
  {
    dynamic_cast<GPushButton&>(panel.getComponentByID(id)).doClick();
  }
};

// Reads and closes the message boxes that open while the code under test
// runs, passing over other dialogs (a job's progress dialog) that are up at
// the same time.
class MessageBoxReader : public GWindow
{
public:
  std::vector<GString> texts;
  int ticks = 0;

  MessageBoxReader() : GWindow("MessageBoxReader", GString::Empty, nullptr) { startTimer("read", 10); }
  virtual ~MessageBoxReader() override { stopTimer("read"); }

  virtual bool onTimer(const GString&, GObject*) override
  {
    auto* frame = dynamic_cast<GDialogFrame*>(GWindow::GetWindowFromHWND(WinQueryActiveWindow(HWND_DESKTOP)));
    if (frame == nullptr || !frame->isExecuting() || ++ticks > 1000)
      return true;
    if (!DialogActor::IsMessageBox(*frame))
      return true;
    texts.push_back(frame->getTopLevelPanel().getComponentByID("Txt").getText());
    // A box without a cancel button cannot be closed by its close button.
    frame->dismiss("read");
    return true;
  }
};

// The dialogs and texts of the program's resource script, for a program
// object that does not load the script itself.
inline void LendProgramDialogs()
{
  aptr<GResourceTable> table = CompileVornRc();
  GResourceTable& mine = GProgram::GetProgram().getResourceTable();
  guitest::MoveResources(table->getTextResources(), mine.getTextResources());
  guitest::MoveResources(table->getDialogResources(), mine.getDialogResources());
}

// A panel on the headless display with the program's dialogs and a user to
// answer them. The test fills the drive, then opens the panel on it.
class PanelDialogTest : public panelview::PanelViewTest
{
protected:
  std::unique_ptr<GWindow> main;
  std::unique_ptr<panelview::RecordingPanel> panel;
  std::unique_ptr<DialogActor> actor;

  void SetUp() override
  {
    PanelViewTest::SetUp();
    GDialogToolkit::Install();
    LendProgramDialogs();
    actor = std::make_unique<DialogActor>();
    main = std::make_unique<GWindow>("Main", GString::Empty, nullptr);
  }

  void TearDown() override
  {
    actor.reset();
    panel.reset();
    main.reset();
    PanelViewTest::TearDown();
  }

  void openPanel(const char* directory, int itemCount)
  {
    panel = std::make_unique<panelview::RecordingPanel>(*main, &options);
    ASSERT_TRUE(panel->activateDir(directory));
    ASSERT_EQ(itemCount, panel->items.getItemCount());
  }
};

}  // namespace vorntest

#endif
