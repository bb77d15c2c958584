// Standard dialogs played by a user at the keyboard, headless, over a plain
// owner window.
#ifndef TESTS_OS2_PM_DIALOGS_DIALOGSCRIPT_H
#define TESTS_OS2_PM_DIALOGS_DIALOGSCRIPT_H

#include <gtest/gtest.h>

#include "support/DialogUser.h"
#include "support/PmFixture.h"

namespace support {

class DialogScriptTest : public PmTest
{
protected:
  HWND owner = 0;
  DialogUser user;

  void SetUp() override
  {
    PmTest::SetUp();
    user.start(hab);
    owner = user.window;
  }

  void TearDown() override
  {
    user.stop(hab);
    PmTest::TearDown();
  }
};

}  // namespace support

#endif
