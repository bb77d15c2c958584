// GDialogPanel: the table of component types - which class each type of a
// dialog resource creates, with its options and default size.

#include <memory>

#include "quor/exceptions/GAddComponentException.h"
#include "quor/exceptions/GException.h"
#include "quor/gui/GDialogPanel.h"
#include "quor/gui/GDropList.h"
#include "quor/gui/GGroupBox.h"
#include "quor/gui/GLinePlotter.h"
#include "quor/gui/GListBox.h"
#include "quor/gui/GMultiLineEditor.h"
#include "quor/gui/GProgressBar.h"
#include "quor/gui/GPushButton.h"
#include "quor/gui/GRadioButton.h"
#include "quor/gui/GSpinner.h"
#include "quor/gui/GStaticIcon.h"
#include "quor/gui/GStaticText.h"
#include "quor/gui/GTabbedPanel.h"
#include "quor/gui/GTextEntry.h"
#include "quor/gui/GToggleButton.h"
#include "quor/primitives/GInteger.h"
#include "quor/primitives/GStringl.h"
#include "quor/primitives/GVArgs.h"
#include "quor/resource/GComponentParams.h"
#include "quor/resource/GResourceTable.h"

namespace {

// Only the presence of the key counts, not its value, so a flag such as "READONLY" is on even when
// its parameter carries an empty text.
bool Given(const GComponentParams& p, const char* name)
{
  return p.params.containsKey(name);
}

// A missing parameter and one with an empty text both come back empty. The numbered loops below
// rely on that: either one ends their list.
GString Param(const GComponentParams& p, const GString& name)
{
  return p.params.getString(name, GString::Empty);
}

// A number in the record's text in any radix; false for no number.
bool ParseText(const GString& text, int& value)
{
  // Empty text is turned away before the parser sees it, so a component without text takes the
  // same path as one whose text is no number.
  if (text.isEmpty())
    return false;
  try {
    // The assignment happens only once the parse has succeeded, so on failure value keeps what the
    // caller put there.
    value = GInteger::ParseInt(text, 0);
    return true;
  } catch (GException&) {
    return false;
  }
}

// Builds the key of a numbered parameter, so that 3 looks up the parameter named "3".
GString Decimal(int n)
{
  GString s;
  s += n;
  return s;
}

GWindow* NewTextEntry(GDialogPanel& panel, const GComponentParams& p, const GString& id)
{
  // Without MAXTEXT the limit follows the component's width, cut to a whole number, plus one: a
  // width of 33.0 gives 34, and 12.5 gives 13.
  const int maxText = p.params.getInteger("MAXTEXT", static_cast<int>(p.getSize().width) + 1);
  // When a record gives both flags, RIGHT wins over CENTER; with neither the text is set to the
  // left.
  const GTextEntry::ADJUST adjust = Given(p, "RIGHT")    ? GTextEntry::RIGHT
                                    : Given(p, "CENTER") ? GTextEntry::CENTER
                                                         : GTextEntry::LEFT;
  // The border is on unless NOBORDER is given, hence the negation; PASSWORD and READONLY are
  // passed as they stand.
  return new GTextEntry(id, p.getConstraints(), panel.getClientArea(), 0, 0, maxText, adjust, !Given(p, "NOBORDER"),
                        Given(p, "PASSWORD"), Given(p, "READONLY"));
}

GWindow* NewSpinner(GDialogPanel& panel, const GComponentParams& p, const GString& id)
{
  const int minimum = p.params.getInteger("MIN", 1);
  const int maximum = p.params.getInteger("MAX", 100);
  if (minimum > maximum)
    gthrow_(GAddComponentException(
        GString("The spinner's MIN %d is above its MAX %d", GVArgs(minimum).add(maximum)).cstring()));
  // The texts are collected while they exist, so that a wide range costs
  // nothing; the first missing or empty one leaves the spinner with numbers.
  GArray<GString> texts;
  // The text for MIN decides whether any are looked for. Without it the loop is skipped, however
  // wide the range is.
  if (Given(p, Decimal(minimum))) {
    // The counter is wider than int because MAX may be the largest int: an int counter would
    // overflow on stepping past it, and the loop could not end properly. The cast below is exact,
    // since n never exceeds maximum inside the loop.
    for (long long n = minimum; n <= maximum; n++) {
      const GString text = Param(p, Decimal(static_cast<int>(n)));
      if (text.isEmpty()) {
        // The texts are all or nothing. With MIN 1, MAX 3 and texts for 1 and 2 only, the two
        // already collected are dropped and the spinner gets an empty array.
        texts.removeAll();
        break;
      }
      texts.add(new GString(text));
    }
  }
  // The default here is RIGHT, unlike the text entry's LEFT, and CENTER wins when LEFT is given
  // too.
  const GTextEntry::ADJUST adjust = Given(p, "CENTER") ? GTextEntry::CENTER
                                    : Given(p, "LEFT") ? GTextEntry::LEFT
                                                       : GTextEntry::RIGHT;
  // Held by a smart pointer until it is complete, so that an exception while the value is set
  // destroys the half-prepared spinner.
  auto spinner =
      std::make_unique<GSpinner>(id, p.getConstraints(), panel.getClientArea(), 0, 0, adjust, minimum, maximum, texts);
  int value = minimum;
  // The range is checked after parsing because ParseText may already have stored a number outside
  // it. With 1 to 100, the text "250" puts 250 in value, and the reset brings it back to 1.
  if (!ParseText(p.getText(), value) || value < minimum || value > maximum)
    value = minimum;
  spinner->setCurrentValue(value, true);
  return spinner.release();
}

GWindow* NewListBox(GDialogPanel& panel, const GComponentParams& p, const GString& id)
{
  return new GListBox(id, p.getConstraints(), panel.getClientArea(), Given(p, "MULTISEL"), 0, 1);
}

GWindow* NewMultiLineEditor(GDialogPanel& panel, const GComponentParams& p, const GString& id)
{
  auto mle = std::make_unique<GMultiLineEditor>(id, p.getConstraints(), panel.getClientArea(), 0, 0,
                                                p.params.getInteger("MAXTEXT", 1024), Given(p, "WORDWRAP"),
                                                !Given(p, "NOBORDER"), Given(p, "READONLY"), true, false);
  // The two known names are matched in any letter case; any other name, or none, gives the editor
  // the panel's own font.
  const GString font = Param(p, "FONT");
  if (font.equalsIgnoreCase("HELV"))
    mle->setFontNameSize("9.WarpSans");
  else if (font.equalsIgnoreCase("COURIER"))
    mle->setFontNameSize("11.System VIO");
  else
    mle->setFontNameSize(panel.getFontNameSize());
  return mle.release();
}

GWindow* NewProgressBar(GDialogPanel& panel, const GComponentParams& p, const GString& id)
{
  auto bar = std::make_unique<GProgressBar>(id, p.getConstraints(), panel.getClientArea(), 0, 0,
                                            p.params.getInteger("MINVALUE", 0), p.params.getInteger("MAXVALUE", 100),
                                            !Given(p, "VERTICAL"));
  int value = 0;
  // Text that is no number leaves the bar at the value it was constructed with.
  if (ParseText(p.getText(), value))
    bar->setCurrentValue(value);
  return bar.release();
}

GWindow* NewTabbedPanel(GDialogPanel& panel, const GComponentParams& p, const GString& id)
{
  auto tabs = std::make_unique<GTabbedPanel>(id, p.getConstraints(), panel.getClientArea(), 0,
                                             Given(p, "BOTTOM") ? GTabbedPanel::BOTTOM : GTabbedPanel::TOP);
  // Tabs are numbered from 1 without gaps: with TAB1 and TAB3 only the first is added. Just the
  // dialog ID ends the loop; a missing ID, TEXT or HINT is passed on as an empty string.
  for (int n = 1;; n++) {
    const GString dialogID = Param(p, GString("TAB%d", GVArgs(n)));
    if (dialogID.isEmpty())
      break;
    (void)tabs->addDialogTab(dialogID, nullptr, Param(p, GString("ID%d", GVArgs(n))),
                             Param(p, GString("TEXT%d", GVArgs(n))), Param(p, GString("HINT%d", GVArgs(n))));
  }
  return tabs.release();
}

GWindow* NewDropList(GDialogPanel& panel, const GComponentParams& p, const GString& id)
{
  auto list = std::make_unique<GDropList>(id, p.getConstraints(), panel.getClientArea(), 0, 0);
  // Items are the parameters "1", "2" and so on, up to the first that is missing or empty.
  for (int n = 1;; n++) {
    const GString key = Decimal(n);
    const GString text = Param(p, key);
    if (text.isEmpty())
      break;
    // The optional user data of item 2 is the parameter "U2". Without it the item gets a null
    // pointer, and the flag passed after it is false.
    const GString data = Param(p, GString("U") + key);
    list->addItem(GStringl::LoadText(text.cstring(), LT_PREFER_TEXT, 0), GString::Empty,
                  data.isEmpty() ? nullptr : new GString(data), !data.isEmpty());
  }
  int selected = 0;
  // The record counts items from 1 and the list from 0, so the text "3" selects index 2. Zero, a
  // negative number or no number leaves the selection untouched.
  if (ParseText(p.getText(), selected) && selected > 0)
    list->setSelectedIndex(selected - 1);
  return list.release();
}

GWindow* NewLinePlotter(GDialogPanel& panel, const GComponentParams& p, const GString& id)
{
  return new GLinePlotter(id, p.getConstraints(), &panel.getClientArea(), 0, 0);
}

GWindow* NewStaticText(GDialogPanel& panel, const GComponentParams& p, const GString& id)
{
  const GStaticText::ADJUST adjust = Given(p, "RIGHT")    ? GStaticText::ADJUST_RIGHT
                                     : Given(p, "CENTER") ? GStaticText::ADJUST_CENTER
                                                          : GStaticText::ADJUST_LEFT;
  // TOP wins over BOTTOM, and with neither the text is centred vertically, although its horizontal
  // default is the left.
  const GStaticText::VADJUST vadjust = Given(p, "TOP")      ? GStaticText::VADJUST_TOP
                                       : Given(p, "BOTTOM") ? GStaticText::VADJUST_BOTTOM
                                                            : GStaticText::VADJUST_CENTER;
  return new GStaticText(id, p.getConstraints(), &panel.getClientArea(), 0, 0, adjust, Given(p, "LEADER"),
                         !Given(p, "NOHOTKEY"), GStaticText::LSTYLE_DEFAULT, Given(p, "WORDWRAP"), vadjust);
}

GWindow* NewPushButton(GDialogPanel& panel, const GComponentParams& p, const GString& id)
{
  auto* b =
      new GPushButton(id, p.getConstraints(), &panel.getClientArea(), 0, 0, Param(p, "ICON"), Given(p, "DEFAULT"),
                      Given(p, "NOFOCUSPAINT"), GPushButton::IP_LEFT, Given(p, "NOBOLDBORDER"), !Given(p, "NOHOTKEY"));
  // DEFAULT is used twice: the constructor tells the button itself, and this call tells the panel
  // which button it is.
  if (Given(p, "DEFAULT"))
    panel.setDefaultPushButton(b);
  // On the top-level panel this is the button GDialogFrame::onClose clicks when the handler does
  // not handle GM_CLOSEWIN. One button may be both default and escape.
  if (Given(p, "ESCAPE"))
    panel.setEscapePushButton(b);
  return b;
}

GWindow* NewToggleButton(GDialogPanel& panel, const GComponentParams& p, const GString& id)
{
  return new GToggleButton(id, p.getConstraints(), &panel.getClientArea(), 0, 0, Given(p, "IS3STATE"),
                           Given(p, "NOFOCUSPAINT"), !Given(p, "NOHOTKEY"));
}

GWindow* NewRadioButton(GDialogPanel& panel, const GComponentParams& p, const GString& id)
{
  return new GRadioButton(id, p.getConstraints(), &panel.getClientArea(), 0, 0, Given(p, "NOFOCUSPAINT"),
                          !Given(p, "NOHOTKEY"));
}

GWindow* NewGroupBox(GDialogPanel& panel, const GComponentParams& p, const GString& id)
{
  // NOHOTKEY is negated, but the four side flags are passed as given, so true there means that the
  // side is left out.
  return new GGroupBox(id, p.getConstraints(), &panel.getClientArea(), 0, 0, !Given(p, "NOHOTKEY"), Given(p, "NOLEFT"),
                       Given(p, "NORIGHT"), Given(p, "NOTOP"), Given(p, "NOBOTTOM"));
}

GWindow* NewStaticIcon(GDialogPanel& panel, const GComponentParams& p, const GString& id)
{
  return new GStaticIcon(id, p.getConstraints(), &panel.getClientArea(), Param(p, "ICON"), 0, 0);
}

// Creates the component window as a child of the client area, named id.
typedef GWindow* (*ComponentFactory)(GDialogPanel& panel, const GComponentParams& params, const GString& id);

// One row ties a type's name to its default size and its factory, so a new type needs a factory
// above and a row in the table; both lookups at the end of the code then find it.
struct ComponentType {
  const char* name;
  // The default size is fractional, as in the push button's height of 1.4.
  double width;
  double height;
  ComponentFactory create;
};

// Every type the resource compiler knows, in lower case. "combobox" and
// "tree" are accepted by the compiler but create nothing.
const ComponentType ComponentTypes[] = {
    {"statictext", 23.0, 1.0, NewStaticText},   {"textentry", 33.0, 1.0, NewTextEntry},
    {"pushbutton", 14.0, 1.4, NewPushButton},   {"togglebutton", 17.0, 1.0, NewToggleButton},
    {"radiobutton", 17.0, 1.0, NewRadioButton}, {"groupbox", 23.0, 5.0, NewGroupBox},
    {"spinner", 12.0, 1.0, NewSpinner},         {"droplist", 25.0, 1.0, NewDropList},
    {"listbox", 15.0, 5.0, NewListBox},         {"multilineedit", 33.0, 6.0, NewMultiLineEditor},
    {"staticicon", 5.0, 2.0, NewStaticIcon},    {"progressbar", 28.0, 1.0, NewProgressBar},
    {"tabbedpanel", 32.0, 8.0, NewTabbedPanel}, {"lineplotter", 25.0, 5.0, NewLinePlotter},
};

// The result points into the constant table, so callers need not free it. Null means an unknown
// type, and each caller decides what that means.
const ComponentType* FindType(const GString& type)
{
  for (const ComponentType& t : ComponentTypes)
    if (type == t.name)
      return &t;
  return nullptr;
}

}  // namespace

// An unknown type is no error here and yields a default-constructed size; createComponent is where
// it is refused.
GComponentSize GDialogPanel::DefaultComponentSize(const GString& type)
{
  const ComponentType* t = FindType(type);
  return t != nullptr ? GComponentSize(t->width, t->height) : GComponentSize();
}

// Throws GAddComponentException for a type without a row, which includes "combobox" and "tree".
// Exceptions from the factory, such as the one for a spinner whose MIN is above its MAX, pass
// through to the caller.
GWindow* GDialogPanel::createComponent(const GString& type, const GComponentParams& params, const GString& id)
{
  const ComponentType* t = FindType(type);
  if (t == nullptr)
    gthrow_(GAddComponentException(GString("Unknown Component Type: '%s'", GVArgs(type)).cstring()));
  return t->create(*this, params, id);
}
