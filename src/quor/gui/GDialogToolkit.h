#ifndef GDIALOGTOOLKIT_H
#define GDIALOGTOOLKIT_H

#include "quor/GProgram.h"

// The program's dialogs made of GDialogFrame and GDialogPanel. The program
// object installs it when it is built and no other toolkit is installed;
// without a toolkit only the system's message box is left.
class GDialogToolkit : public GProgram::DialogToolkit
{
public:
  virtual GDialogFrame* newDialogFrame(GDialogMessageHandler* handler, const GDialogResource& resource) override;
  virtual GString executeDialogFrame(GWindow* parent, GDialogMessageHandler* handler,
                                     const GDialogResource& resource) override;
  virtual int showMessageBox(int type, const GString& message, const GString& title, const GString& flags,
                             bool monospace, const GString& userText1, const GString& userText2,
                             const GString& userText3) override;
  virtual int showOwnedMessageBox(GWindow* owner, int type, const GString& message, const GString& title,
                                  const GString& flags) override;

  // The one toolkit of the process.
  static GDialogToolkit& Get();
  // Makes it the program's dialog toolkit.
  static void Install();
};

#endif
