// The jobs over the directory walker with a scripted user, on a panel over
// a private drive W: whose tree the test makes.
#ifndef TESTS_VORN_FILEOPS_WALKJOBFIXTURE_H
#define TESTS_VORN_FILEOPS_WALKJOBFIXTURE_H

#include <sys/stat.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "quor/gui/GMessageBox.h"
#include "vorn/DialogActor.h"

namespace walkjob {

namespace fs = std::filesystem;
using Answer = GMessageBox::Answer;

// Records every question as "flags|text" and answers from a script (Cancel
// once it has run out), in the dialog and from the worker alike.
template <class Job>
class Scripted : public Job
{
public:
  std::deque<Answer> answers;
  std::vector<std::string> questions;

  using Job::Job;

  Answer next(const GString& flags, const GString& text)
  {
    questions.push_back(std::string(flags.cstring()) + "|" + text.cstring());
    if (answers.empty())
      return GMessageBox::ANSWER_CANCEL;
    const Answer a = answers.front();
    answers.pop_front();
    return a;
  }

  GMessageBox::Answer askUser(GWindow&, const GString& text, GMessageBox::Type, const GString& flags) override
  {
    return next(flags, text);
  }

  GWorkerThread::MessageBoxAnswer showMessageBoxInGUI(GWindow&, GWorkerThread::MessageBoxInfo& info) override
  {
    return next(info.flags, info.msg);
  }
};

class WalkJobTest : public vorntest::PanelDialogTest
{
protected:
  fs::path file(const fs::path& rel, const std::string& bytes = "x")
  {
    const fs::path p = root / rel;
    fs::create_directories(p.parent_path());
    std::ofstream(p) << bytes;
    return p;
  }

  // A panel on W:\<dir>.
  void openPanel(const char* dir = "W:\\d")
  {
    panel = std::make_unique<panelview::RecordingPanel>(*main, &options);
    panel->filterOptions.hideHidden = false;
    panel->filterOptions.hideSystem = false;
    ASSERT_TRUE(panel->activateDir(dir));
  }

  void tag(std::initializer_list<const char*> names)
  {
    for (const char* name : names) {
      const int i = panel->findItem(GString(name));
      ASSERT_GE(i, 0) << name;
      panel->tagItem(i, true, false);
    }
  }

  void current(const char* name)
  {
    const int i = panel->findItem(GString(name));
    ASSERT_GE(i, 0) << name;
    (void)panel->selectItem(i);
  }

  static unsigned Mode(const fs::path& p)
  {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 ? st.st_mode & 07777u : 0u;
  }

  static struct timespec ChangeTime(const fs::path& p)
  {
    struct stat st {};
    (void)::lstat(p.c_str(), &st);
    return st.st_ctim;
  }

  static time_t WriteTime(const fs::path& p)
  {
    struct stat st {};
    (void)::lstat(p.c_str(), &st);
    return st.st_mtime;
  }
};

}  // namespace walkjob

#endif
