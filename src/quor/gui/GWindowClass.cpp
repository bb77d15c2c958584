/*
 * Ties each kind of window to the identifier the system knows it by. GENERIC has a name of its own
 * and must be registered, while the other constants wrap classes the system already has. The
 * constructors settle name and classID, and ensureRegistered later reads them to decide whether
 * there is anything to register.
 */
#include "quor/gui/GWindowClass.h"

#include "quor/gui/GWindow.h"
#include "quor/primitives/GVArgs.h"
#include "quor/util/GLog.h"

// The explicit GString picks the constructor for private classes; a bare literal would match the
// PCSZ one and be taken for a predefined constant.
const GWindowClass GWindowClass::GENERIC(GString("GWindow"));
const GWindowClass GWindowClass::MLE(WC_MLE);
const GWindowClass GWindowClass::SPINBUTTON(WC_SPINBUTTON);
const GWindowClass GWindowClass::LISTBOX(WC_LISTBOX);
const GWindowClass GWindowClass::ENTRYFIELD(WC_ENTRYFIELD);
const GWindowClass GWindowClass::BUTTON(WC_BUTTON);
const GWindowClass GWindowClass::SCROLLBAR(WC_SCROLLBAR);
const GWindowClass GWindowClass::MENU(WC_MENU);
const GWindowClass GWindowClass::NOTEBOOK(WC_NOTEBOOK);

GWindowClass::GWindowClass(const GString& name) : name(name), predefined(false), classID(nullptr)
{
  // Points into the member, not the parameter, so the characters live as long as this object.
  classID = this->name.cstring();
}

// The pointer's value is itself the constant, such as 0xFFFF0003 for WC_BUTTON, so it is converted
// to a number and not read as text.
GWindowClass::GWindowClass(PCSZ predefinedClass)
    : name(GetPredefinedClassName(static_cast<ULONG>(reinterpret_cast<uintptr_t>(predefinedClass)))), predefined(true),
      classID(predefinedClass)
{}

GWindowClass::~GWindowClass() {}

void GWindowClass::ensureRegistered(HAB hab) const
{
  if (predefined || registered)
    return;
  // A failure leaves registered false, so the next call tries again.
  if (!WinRegisterClass(hab, classID, GWindow::GenericWindowProc, CS_CLIPCHILDREN | CS_CLIPSIBLINGS, 8)) {
    GSTATIC_TRACE_(GLog::PROD, GString("WinRegisterClass(\"%s\") failed.", GVArgs(name)));
    return;
  }
  registered = true;
}

GString GWindowClass::GetPredefinedClassName(ULONG constant)
{
  switch (constant) {
  case 0xFFFF0001:
    return "WC_FRAME";
  case 0xFFFF0002:
    return "WC_COMBOBOX";
  case 0xFFFF0003:
    return "WC_BUTTON";
  case 0xFFFF0004:
    return "WC_MENU";
  case 0xFFFF0005:
    return "WC_STATIC";
  case 0xFFFF0006:
    return "WC_ENTRYFIELD";
  case 0xFFFF0007:
    return "WC_LISTBOX";
  case 0xFFFF0008:
    return "WC_SCROLLBAR";
  case 0xFFFF0009:
    return "WC_TITLEBAR";
  case 0xFFFF000A:
    return "WC_MLE";
  case 0xFFFF0020:
    return "WC_SPINBUTTON";
  case 0xFFFF0025:
    return "WC_CONTAINER";
  case 0xFFFF0026:
    return "WC_SLIDER";
  case 0xFFFF0027:
    return "WC_VALUESET";
  case 0xFFFF0028:
    return "WC_NOTEBOOK";
  default:
    return GString::Empty;
  }
}
