// The dialog toolkit that the program object's dialogs go through.

#include "quor/gui/GDialogToolkit.h"

#include <memory>

#include "quor/gui/GDialogFrame.h"
#include "quor/gui/GMessageBox.h"

namespace {

// A box the program shows without naming its owner belongs to the window
// that is active: that window takes no input while the box is up and gets
// the keys back when the box goes, rather than staying inactive behind it.
GWindow* ActiveOwner()
{
  const HWND active = WinQueryActiveWindow(HWND_DESKTOP);
  if (active == NULLHANDLE)
    return nullptr;
  if (GWindow* w = GWindow::GetWindowFromHWND(active))
    return w;
  const HWND client = WinWindowFromID(active, FID_CLIENT);
  return client != NULLHANDLE ? GWindow::GetWindowFromHWND(client) : nullptr;
}

}  // namespace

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

int GDialogToolkit::showMessageBox(int type, const GString& message, const GString& title, const GString& flags,
                                   bool monospace, const GString& userText1, const GString& userText2,
                                   const GString& userText3)
{
  GMessageBox box(static_cast<GMessageBox::Type>(type), message, title, flags, monospace, userText1, userText2,
                  userText3);
  return box.show(ActiveOwner());
}

int GDialogToolkit::showOwnedMessageBox(GWindow* owner, int type, const GString& message, const GString& title,
                                        const GString& flags)
{
  GMessageBox box(static_cast<GMessageBox::Type>(type), message, title, flags);
  return box.show(owner);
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
