#ifndef VORNDLGFNAMECASE_H
#define VORNDLGFNAMECASE_H

#include "vorn/fileops/VornDirProgressBase.h"

// Renames the tagged items (or the current one), optionally all below
// them, so that the name and the extension each get one case. A rename
// never replaces another file: on a file system that tells cases apart
// "README" and "readme" can both exist.
class VornDlgFNameCase : public VornDirProgressBase
{
public:
  static constexpr int CASE_LOWER = 0;
  static constexpr int CASE_UPPER = 1;
  static constexpr int CASE_WORDS = 2;
  static constexpr int CASE_KEEP = 3;

protected:
  int nameCase = CASE_LOWER;
  int extensionCase = CASE_LOWER;
  bool includeMixedCaseNames = false;

public:
  explicit VornDlgFNameCase(VornFilePanel& panel);
  virtual ~VornDlgFNameCase() override;

  bool execute();
  virtual bool handleDialogMessage(GDialogMessage& msg) override;
  virtual bool handleFileItem(GFileItem& item, int index, bool* skipped, bool* updatePanelItem) override;
  // Only ASCII letters change; in CASE_WORDS a letter after a letter is
  // lower case, any other letter upper case.
  static GString ConvertCase(const GString& text, int conversion);

protected:
  // The message of a failed job start, over the main window.
  virtual void showError(const GString& message);
};

#endif
