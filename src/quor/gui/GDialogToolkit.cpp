// The dialog toolkit that the program object's dialogs go through.

#include "quor/gui/GDialogToolkit.h"

#include <memory>

#include "quor/gui/GDialogFrame.h"

GDialogFrame* GDialogToolkit::newDialogFrame(GDialogMessageHandler* handler, const GDialogResource& resource)
{
  return new GDialogFrame(handler, resource);
}

GString GDialogToolkit::executeDialogFrame(GWindow* parent, GDialogMessageHandler* handler,
                                           const GDialogResource& resource)
{
  std::unique_ptr<GDialogFrame> frame(new GDialogFrame(handler, resource));
  return GString(frame->execute(parent, nullptr));
}

int GDialogToolkit::showMessageBox(int type, const GString& message, const GString& title, const GString& flags, bool,
                                   const GString&, const GString&, const GString&)
{
  return GProgram::ShowSystemMessageBox(message, type, flags, title);
}

GDialogToolkit& GDialogToolkit::Get()
{
  static GDialogToolkit toolkit;
  return toolkit;
}

void GDialogToolkit::Install()
{
  GProgram::SetDialogToolkit(&Get());
}
