#ifndef VORNMAKEDIR_H
#define VORNMAKEDIR_H

#include "quor/gui/GDialogMessageHandler.h"
#include "quor/primitives/GString.h"

class GWindow;
class VornFilePanel;

// The make-directory command of a panel: asks for a name and makes that
// directory with every missing level in the panel's directory, or an empty
// ZIP archive of that name. Each panel keeps one, so the name and the
// choice typed last are offered again there.
class VornMakeDir
{
public:
  GString dirName;
  bool createZipFile = false;

  VornMakeDir() = default;
  virtual ~VornMakeDir();

  void makeDirectory(VornFilePanel& panel);
  // Makes the directory chain, or the archive, below baseDir (which ends
  // with a separator); a failure is shown and answers false. Levels made
  // before a failing one stay.
  bool createDirectoryOrZipFile(const GString& baseDir, const GString& name, bool asZip);

protected:
  // The name dialog; false when it was not confirmed.
  virtual bool runDialog(GWindow& owner);
  virtual void showError(const GString& message);
};

// The handler of "DlgCreateDirectory": the name and the ZIP choice.
class VornDlgCreateDirectory : public GDialogMessageHandler
{
private:
  VornMakeDir* state;

public:
  explicit VornDlgCreateDirectory(VornMakeDir* state) : state(state) {}
  virtual ~VornDlgCreateDirectory() override;

  bool execute(GWindow* owner);
  virtual bool handleDialogMessage(GDialogMessage& msg) override;
};

#endif
