#ifndef GDIALOGTOOLKIT_H
#define GDIALOGTOOLKIT_H

#include "quor/GProgram.h"

// The program's dialogs made of GDialogFrame and GDialogPanel. The
// application installs it at start-up (Install); the program object works
// without one, with the system's message box only.
class GDialogToolkit : public GProgram::DialogToolkit
{
public:
  virtual GDialogFrame* newDialogFrame(GDialogMessageHandler* handler, const GDialogResource& resource) override;
  virtual GString executeDialogFrame(GWindow* parent, GDialogMessageHandler* handler,
                                     const GDialogResource& resource) override;
  virtual int showMessageBox(int type, const GString& message, const GString& title, const GString& flags,
                             bool monospace, const GString& userText1, const GString& userText2,
                             const GString& userText3) override;

  // The one toolkit of the process.
  static GDialogToolkit& Get();
  // Makes it the program's dialog toolkit.
  static void Install();
};

#endif
