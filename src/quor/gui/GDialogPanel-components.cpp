// GDialogPanel: the table of component types - which class each type of a
// dialog resource creates, with its options and default size.

#include <memory>
#include <utility>

#include "quor/exceptions/GAddComponentException.h"
#include "quor/exceptions/GNumberFormatException.h"
#include "quor/gui/GDialogPanel.h"
#include "quor/gui/GListBox.h"
#include "quor/gui/GMultiLineEditor.h"
#include "quor/gui/GProgressBar.h"
#include "quor/gui/GSpinner.h"
#include "quor/gui/GTabbedPanel.h"
#include "quor/gui/GTextEntry.h"
#include "quor/primitives/GInteger.h"
#include "quor/primitives/GVArgs.h"
#include "quor/resource/GComponentParams.h"

namespace {

// Creates the component window as a child of the client area, named id; null
// while the type's class is not part of the library.
typedef GWindow* (*ComponentFactory)(GDialogPanel& panel, const GComponentParams& params, const GString& id);

// The record's text as a number, or def when it is empty or no number.
int TextAsInteger(const GComponentParams& params, int def)
{
  if (params.getText().isEmpty())
    return def;
  try {
    return GInteger::ParseInt(params.getText(), 0);
  } catch (GNumberFormatException&) {
    return def;
  }
}

GWindow* CreateTextEntry(GDialogPanel& panel, const GComponentParams& params, const GString& id)
{
  const GParameterList& p = params.params;
  const int limit = p.getInteger("MAXTEXT", static_cast<int>(params.getSize().width) + 1);
  return new GTextEntry(id, params.getConstraints(), panel.getClientArea(), 0, 0, limit,
                        p.containsKey("RIGHT")    ? GTextEntry::RIGHT
                        : p.containsKey("CENTER") ? GTextEntry::CENTER
                                                  : GTextEntry::LEFT,
                        !p.containsKey("NOBORDER"), p.containsKey("PASSWORD"), p.containsKey("READONLY"));
}

GWindow* CreateSpinner(GDialogPanel& panel, const GComponentParams& params, const GString& id)
{
  const GParameterList& p = params.params;
  int minimum = p.getInteger("MIN", 1);
  int maximum = p.getInteger("MAX", 100);
  // A range upside down is the same range.
  if (minimum > maximum)
    std::swap(minimum, maximum);
  // The texts are collected while they exist; a list sized from the range
  // beforehand would take gigabytes for a wide one.
  GArray<GString> texts(8, -3);
  for (long long n = minimum; n <= maximum; n++) {
    const GString text = p.getString(GInteger::ToString(static_cast<int>(n)));
    if (text.isEmpty()) {
      texts.removeAll();
      break;
    }
    texts.add(new GString(text));
  }
  GSpinner* spinner = new GSpinner(id, params.getConstraints(), panel.getClientArea(), 0, 0,
                                   p.containsKey("CENTER") ? GTextEntry::CENTER
                                   : p.containsKey("LEFT") ? GTextEntry::LEFT
                                                           : GTextEntry::RIGHT,
                                   minimum, maximum, texts);
  int first = TextAsInteger(params, minimum);
  if (first < minimum || first > maximum)
    first = minimum;
  spinner->setCurrentValue(first, true);
  return spinner;
}

GWindow* CreateListBox(GDialogPanel& panel, const GComponentParams& params, const GString& id)
{
  return new GListBox(id, params.getConstraints(), panel.getClientArea(), params.params.containsKey("MULTISEL"), 0,
                      GWindow::OPT_DEFAULT_PAINT);
}

GWindow* CreateMultiLineEditor(GDialogPanel& panel, const GComponentParams& params, const GString& id)
{
  const GParameterList& p = params.params;
  GMultiLineEditor* mle = new GMultiLineEditor(id, params.getConstraints(), panel.getClientArea(), 0, 0,
                                               p.getInteger("MAXTEXT", 1024), p.containsKey("WORDWRAP"),
                                               !p.containsKey("NOBORDER"), p.containsKey("READONLY"), true, false);
  const GString font = p.getString("FONT");
  if (font.equalsIgnoreCase("HELV"))
    mle->setFontNameSize("9.WarpSans");
  else if (font.equalsIgnoreCase("COURIER"))
    mle->setFontNameSize("11.System VIO");
  else
    mle->setFontNameSize(panel.getFontNameSize());
  return mle;
}

GWindow* CreateProgressBar(GDialogPanel& panel, const GComponentParams& params, const GString& id)
{
  const GParameterList& p = params.params;
  GProgressBar* bar =
      new GProgressBar(id, params.getConstraints(), panel.getClientArea(), 0, 0, p.getInteger("MINVALUE", 0),
                       p.getInteger("MAXVALUE", 100), !p.containsKey("VERTICAL"));
  bar->setCurrentValue(TextAsInteger(params, bar->getCurrentValue()));
  return bar;
}

GWindow* CreateTabbedPanel(GDialogPanel& panel, const GComponentParams& params, const GString& id)
{
  const GParameterList& p = params.params;
  std::unique_ptr<GTabbedPanel> book(
      new GTabbedPanel(id, params.getConstraints(), panel.getClientArea(), 0,
                       p.containsKey("BOTTOM") ? GTabbedPanel::BOTTOM : GTabbedPanel::TOP));
  for (int n = 1;; n++) {
    const GString dialogID = p.getString(GString("TAB%d", GVArgs(n)));
    if (dialogID.isEmpty())
      break;
    (void)book->addDialogTab(dialogID, nullptr, p.getString(GString("ID%d", GVArgs(n))),
                             p.getString(GString("TEXT%d", GVArgs(n))), p.getString(GString("HINT%d", GVArgs(n))));
  }
  return book.release();
}

struct ComponentType {
  const char* name;
  double width;
  double height;
  ComponentFactory create;
};

// Every type the resource compiler knows, in lower case. "combobox" and
// "tree" are accepted by the compiler but create nothing.
const ComponentType ComponentTypes[] = {
    {"statictext", 23.0, 1.0, nullptr},
    {"textentry", 33.0, 1.0, CreateTextEntry},
    {"pushbutton", 14.0, 1.4, nullptr},
    {"togglebutton", 17.0, 1.0, nullptr},
    {"radiobutton", 17.0, 1.0, nullptr},
    {"groupbox", 23.0, 5.0, nullptr},
    {"spinner", 12.0, 1.0, CreateSpinner},
    {"droplist", 25.0, 1.0, nullptr},
    {"listbox", 15.0, 5.0, CreateListBox},
    {"multilineedit", 33.0, 6.0, CreateMultiLineEditor},
    {"staticicon", 5.0, 2.0, nullptr},
    {"progressbar", 28.0, 1.0, CreateProgressBar},
    {"tabbedpanel", 32.0, 8.0, CreateTabbedPanel},
    {"lineplotter", 25.0, 5.0, nullptr},
};

const ComponentType* FindType(const GString& type)
{
  for (const ComponentType& t : ComponentTypes)
    if (type == t.name)
      return &t;
  return nullptr;
}

}  // namespace

GComponentSize GDialogPanel::DefaultComponentSize(const GString& type)
{
  const ComponentType* t = FindType(type);
  return t != nullptr ? GComponentSize(t->width, t->height) : GComponentSize();
}

GWindow* GDialogPanel::createComponent(const GString& type, const GComponentParams& params, const GString& id)
{
  const ComponentType* t = FindType(type);
  if (t == nullptr)
    gthrow_(GAddComponentException(GString("Unknown Component Type: '%s'", GVArgs(type)).cstring()));
  if (t->create == nullptr)
    gthrow_(GAddComponentException(GString("Unsupported Component Type: '%s'", GVArgs(type)).cstring()));
  return t->create(*this, params, id);
}
