// A modeless dialog that runs while the test acts on its components, and the
// value reports its handler hears.
#ifndef TESTS_QUOR_GUI_RUNNINGDIALOG_H
#define TESTS_QUOR_GUI_RUNNINGDIALOG_H

#include <initializer_list>
#include <string>
#include <vector>

#include "quor/gui/DialogFixture.h"
#include "quor/gui/GDialogToolkit.h"

namespace guitest {

class RunningDialogTest : public dialogtest::DialogTest
{
protected:
  aptr<GDialogFrame> frame;

  void SetUp() override
  {
    dialogtest::DialogTest::SetUp();
    GDialogToolkit::Install();
  }
  void TearDown() override
  {
    close();
    dialogtest::DialogTest::TearDown();
  }
  // The components from their component text, then the dialog running.
  void open(std::initializer_list<const char*> components)
  {
    close();
    frame = GProgram::GetProgram().makeDialog(GString::Empty, &handler);
    for (const char* line : components)
      (void)frame->getTopLevelPanel().addComponent(line);
    frame->execute(nullptr, false, nullptr);
    pump();
    log.clear();
  }
  void close()
  {
    if (frame.get() != nullptr && frame->isAlive())
      frame->dismiss("done");
    frame = aptr<GDialogFrame>();
  }
  template <class T>
  T& component(const char* id)
  {
    return dynamic_cast<T&>(frame->getTopLevelPanel().getComponentByID(id));
  }
  // The value reports heard since the last call, without the panel's name.
  std::vector<std::string> changes()
  {
    std::vector<std::string> out;
    for (const std::string& line : log)
      if (line.find("GM_CTRLCHANGED") != std::string::npos)
        out.push_back(line.substr(line.find(':') + 1));
    log.clear();
    return out;
  }
};

}  // namespace guitest

#endif
