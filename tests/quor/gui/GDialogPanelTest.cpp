/*
 * Checks a dialog panel as the container of its components: how it is built from resource text,
 * converts character units to pixels, finds components by ID, gives out hot keys, and routes keys,
 * commands, timers and value reports. Much of this is tested right after the frame's construction,
 * without a run. What needs the focus or injected input happens inside a modal execute(), where
 * GM_QUERYPROFILE posts a message that returns as GM_USER once the loop is going. The first
 * fixture works mainly with recording fields, the second with real controls built from a richer
 * script.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "quor/GProgram.h"
#include "quor/exceptions/GAddComponentException.h"
#include "quor/exceptions/GNoSuchComponentException.h"
#include "quor/gui/DialogFixture.h"
#include "quor/gui/GBorderLayout.h"
#include "quor/gui/GGridLayout.h"
#include "quor/gui/GListBox.h"
#include "quor/gui/GProgressBar.h"
#include "quor/gui/GPushButton.h"
#include "quor/gui/GSpinner.h"
#include "quor/gui/GStatusbar.h"
#include "quor/gui/GTabbedPanel.h"
#include "quor/gui/GTextEntry.h"
#include "quor/gui/event/GKeyMessage.h"
#include "quor/resource/GWallPaperParams.h"
#include "quor/primitives/GVArgs.h"
#include "quor/resource/GAbstractCommand.h"
#include "quor/util/GSectionBag.h"

namespace {

using dialogtest::Field;
using dialogtest::Label;
using Strings = std::vector<std::string>;

class GDialogPanelTest : public dialogtest::DialogTest
{
protected:
  void SetUp() override
  {
    DialogTest::SetUp();
    // DlgBad names a component type that the panel does not know, so its frame cannot be
    // constructed. The layout dialogs differ only in the layout name they give.
    addResources("DlgTest = dialog(text=\"Test\" width=40 height=10)()\n"
                 "DlgInner = dialog(width=20 height=4)()\n"
                 "DlgBad = dialog()(combobox(id=C1))\n"
                 "DlgBorder = dialog(layout=BORDER)()\n"
                 "DlgGrid3 = dialog(layout=grid3)()\n"
                 "DlgGrid6 = dialog(layout=grid6)()\n"
                 "DlgNull = dialog(layout=null)()\n");
  }

  // A key as the dialog panel sees it once the focused window left it.
  static GKeyMessage key(ULONG virtualKey, ULONG flags = 0, char chr = 0)
  {
    // The flags tell the receiver which half of the second parameter counts: KC_VIRTUALKEY is set
    // only with a virtual key and KC_CHAR only with a character, so altKey('a') gives KC_ALT |
    // KC_CHAR. The cast to UCHAR keeps a character above 127 from being sign-extended into its
    // 16-bit half.
    ULONG kc = flags | (virtualKey != 0 ? KC_VIRTUALKEY : 0) | (chr != 0 ? KC_CHAR : 0);
    GWindowMessage msg(WM_CHAR, MPFROMSH2CH(kc, 1, 0), MPFROM2SHORT(static_cast<UCHAR>(chr), virtualKey));
    return GKeyMessage(msg, false);
  }

  static GKeyMessage altKey(char chr) { return key(0, KC_ALT, chr); }
};

std::string MessageOf(const GException& e)
{
  return e.getMessage().cstring();
}

// ---- Construction ---------------------------------------------------------------

TEST_F(GDialogPanelTest, TheLayoutNameChoosesTheClientAreasManager)
{
  // No layout, "null" and "grid6" all leave the client area without a manager, while "grid3" gives
  // a grid of three columns. The columns value also picks the check made below.
  const struct {
    const char* dialog;
    int columns;  // 0 a border layout, -1 none
  } cases[] = {{"DlgTest", -1}, {"DlgNull", -1}, {"DlgGrid6", -1}, {"DlgBorder", 0}, {"DlgGrid3", 3}};
  for (const auto& c : cases) {
    GDialogFrame frame(&handler, resource(c.dialog));
    GWindow& area = frame.getTopLevelPanel().getClientArea();
    GLayoutManager* manager = area.getLayoutManager();
    if (c.columns < 0) {
      EXPECT_EQ(manager, nullptr) << c.dialog;
    } else if (c.columns == 0) {
      EXPECT_NE(dynamic_cast<GBorderLayout*>(manager), nullptr) << c.dialog;
    } else {
      ASSERT_NE(dynamic_cast<GGridLayout*>(manager), nullptr) << c.dialog;
      // One more child than columns starts a second row.
      std::vector<std::unique_ptr<Field>> fields;
      // With three columns this makes four fields: F0 to F2 must share a y and F3 must have
      // another. The vector is declared after the frame, so the fields are destroyed before the
      // panel that holds them.
      for (int i = 0; i <= c.columns; i++)
        fields.push_back(std::make_unique<Field>(area, GString("F%d", GVArgs(i))));
      area.setWindowSize(300, 100);
      area.layout();
      for (int i = 1; i < c.columns; i++)
        EXPECT_EQ(fields[i]->getWindowPos().y, fields[0]->getWindowPos().y) << i;
      EXPECT_NE(fields[c.columns]->getWindowPos().y, fields[0]->getWindowPos().y);
    }
  }
}

TEST_F(GDialogPanelTest, AddingAComponentFailsWithATextThatNamesTheCause)
{
  GDialogFrame frame(&handler, resource("DlgTest"));
  GDialogPanel& panel = frame.getTopLevelPanel();
  Field ok(panel.getClientArea(), "DLG_OK");
  // The field above already has the ID DLG_OK, so the first definition is a duplicate. The type is
  // reported in lower case, which is why ComboBox comes back as 'combobox'.
  const struct {
    const char* definition;
    const char* message;  // the start of it
  } cases[] = {
      {"pushbutton(id=DLG_OK)", "Two or more Components share the same ID: 'DLG_OK'"},
      {"ComboBox(id=C1)", "Unknown Component Type: 'combobox'"},
      {"tree(id=T1)", "Unknown Component Type: 'tree'"},
      {"pushbutton(id=\"x", "Syntax error in component script. Message is: "},
  };
  for (const auto& c : cases) {
    try {
      (void)panel.addComponent(GString(c.definition));
      ADD_FAILURE() << c.definition;
    } catch (GAddComponentException& e) {
      // rfind() with position 0 can match only at the start, so this tests a prefix and leaves the
      // detail of the syntax error open.
      EXPECT_EQ(MessageOf(e).rfind(c.message, 0), 0u) << MessageOf(e);
    }
  }
  // After four failed definitions only the field from above is counted: a failed add leaves
  // nothing in the panel.
  EXPECT_EQ(panel.getComponentCount(), 1);
}

TEST_F(GDialogPanelTest, AComponentThatFailsInTheResourceNamesItsPlaceAndDialog)
{
  try {
    // The constructor itself throws. The cause is wrapped with the component's place, counted from
    // 1, its ID and the dialog's name, so that a faulty record can be found in the script.
    GDialogFrame frame(&handler, resource("DlgBad"));
    FAIL() << "built";
  } catch (GAddComponentException& e) {
    EXPECT_EQ(MessageOf(e), "Error adding Component #1 in dialog 'DlgBad'. Component ID is 'C1'. Original message is: "
                            "Unknown Component Type: 'combobox'");
  }
}

TEST_F(GDialogPanelTest, TheCharacterUnitComesFromThePanelsFont)
{
  GDialogFrame frame(&handler, resource("DlgTest"));
  GDialogPanel& panel = frame.getTopLevelPanel();
  const GDimension sample = panel.getStringDimension(GDialogPanel::CharUnitSample);
  // The sample's width is divided by 88 to get the character unit; more than 88 pixels guarantee a
  // unit of at least 1.
  ASSERT_GT(sample.width, 88);
  GString font = panel.getFontNameSize();
  const bool warpSans = font.toUpperCase().indexOf("WARPSANS") >= 0;
  // Integer division drops the rest: a sample 530 pixels wide gives 530 / 88 = 6, or 7 with a
  // WarpSans font, which gets one pixel more. A sample 13 pixels high gives a character height of
  // 16 and a row height of 22.
  EXPECT_EQ(panel.getCharWidth(), sample.width / 88 + (warpSans ? 1 : 0));
  EXPECT_EQ(panel.getCharHeight(), sample.height + 3);
  EXPECT_EQ(panel.getRowHeight(), panel.getCharHeight() + 6);
  // Positions count from 1; sizes lose the two-pixel margin.
  EXPECT_EQ(panel.convertToPixelPosition(1, 1).x, 0);
  EXPECT_EQ(panel.convertToPixelPosition(1, 1).y, 0);
  EXPECT_EQ(panel.convertToPixelPosition(3, 2).y, panel.getRowHeight());
  EXPECT_EQ(panel.convertToPixelWidth(10), panel.getCharWidth() * 10 - 2);
  EXPECT_EQ(panel.convertToPixelHeight(1), panel.getRowHeight() - 2);
  // The way back has to add the margin again: with a unit of 6, a width of 10 becomes 58 pixels,
  // and (58 + 2) / 6 is exactly 10.0.
  const GComponentSize back =
      panel.convertToCharDimension(panel.convertToPixelWidth(10), panel.convertToPixelHeight(3));
  EXPECT_DOUBLE_EQ(back.width, 10.0);
  EXPECT_DOUBLE_EQ(back.height, 3.0);
  // A nested panel sizes itself in the same units.
  auto* inner = new GDialogPanel(panel, panel.getClientArea(), "Inner", "", nullptr, resource("DlgInner"));
  EXPECT_EQ(inner->getWindowSize().width, inner->convertToPixelWidth(20));
  EXPECT_EQ(inner->getWindowSize().height, inner->convertToPixelHeight(4));
  EXPECT_FALSE(inner->isTopLevelPanel());
  EXPECT_EQ(&inner->getDialogFrame(), &frame);
}

TEST_F(GDialogPanelTest, TheWallSettingIsReadOnlyWhenWhole)
{
  // A setting needs all three parts: bitmap, on or off, and mode. Commas, blanks or both may
  // separate them, and case does not matter. One bad or absent part discards the whole setting:
  // "Sky,maybe,tile" loses the bitmap name too and leaves no bitmap, inactive, tiled.
  const struct {
    const char* value;
    const char* bitmap;
    bool active;
    int mode;
  } cases[] = {
      {"Sky,on,stretch", "Sky", true, GWallPaperParams::MODE_STRETCH},
      {"Sky off CENTER", "Sky", false, GWallPaperParams::MODE_CENTER},
      {"Sky, On, Tile", "Sky", true, GWallPaperParams::MODE_TILE},
      {"Sky,maybe,tile", "", false, GWallPaperParams::MODE_TILE},
      {"Sky,on", "", false, GWallPaperParams::MODE_TILE},
      {"Sky,on,spread", "", false, GWallPaperParams::MODE_TILE},
      {"", "", false, GWallPaperParams::MODE_TILE},
  };
  GSectionBag& ini = program->getIniProperties();
  for (const auto& c : cases) {
    // A new frame for each case keeps values read earlier from passing for defaults.
    // queryProfile() is called directly, with the same section name that the setting is written
    // under.
    GDialogFrame frame(&handler, resource("DlgTest"));
    GDialogPanel& panel = frame.getTopLevelPanel();
    ini.putString("DlgTest", "Wall", c.value);
    panel.queryProfile("DlgTest");
    const GWallPaperParams& wall = panel.getWallPaperParams();
    EXPECT_EQ(std::string(wall.bitmap.cstring()), c.bitmap) << c.value;
    EXPECT_EQ(wall.active, c.active) << c.value;
    EXPECT_EQ(wall.mode, c.mode) << c.value;
  }
}

TEST_F(GDialogPanelTest, TheFirstStatusTextCreatesTheBarAtTheBottom)
{
  GDialogFrame frame(&handler, resource("DlgTest"));
  GDialogPanel& panel = frame.getTopLevelPanel();
  // Measured before the bar exists, because the first text that is not empty takes the bar's
  // height from the client area. An empty text creates no bar, but a bar that exists stays when
  // its text is emptied.
  const int areaHeight = panel.getClientArea().getWindowSize().height;
  panel.setStatbarText("");
  EXPECT_EQ(panel.getStatusbar(), nullptr);
  panel.setStatbarText("Ready");
  GStatusbar* bar = panel.getStatusbar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->getMainText(), GString("Ready"));
  EXPECT_EQ(bar->getName(), GString("Statusbar"));
  // The bar takes the bottom edge from the client area.
  EXPECT_EQ(bar->getWindowPos().y, 0);
  EXPECT_EQ(panel.getClientArea().getWindowSize().height, areaHeight - bar->getWindowSize().height);
  panel.setStatbarText("");
  EXPECT_EQ(panel.getStatusbar(), bar);
  EXPECT_EQ(bar->getMainText(), GString(""));
}

// ---- Components by ID ------------------------------------------------------------

TEST_F(GDialogPanelTest, ValuesAreReadAsBooleansAndNumbersWithDefaults)
{
  GDialogFrame frame(&handler, resource("DlgTest"));
  GDialogPanel& panel = frame.getTopLevelPanel();
  Field f(panel.getClientArea(), "F");
  // Each value is read with both defaults, so that a real answer can be told from a default: "1"
  // is true even with the default false, while "2", an empty text and " 1" give back whichever
  // default was passed. Case is ignored, but blanks are not trimmed.
  const struct {
    const char* value;
    int asBool;  // -1 the default
  } bools[] = {{"1", 1},  {"yes", 1}, {"ON", 1}, {"True", 1}, {"0", 0},
               {"no", 0}, {"Off", 0}, {"2", -1}, {"", -1},    {" 1", -1}};
  for (const auto& c : bools) {
    f.value = c.value;
    EXPECT_EQ(panel.getComponentBoolValue("F", true), c.asBool == -1 ? true : c.asBool == 1) << c.value;
    EXPECT_EQ(panel.getComponentBoolValue("F", false), c.asBool == -1 ? false : c.asBool == 1) << c.value;
  }
  // The 0x prefix selects hexadecimal, so 0x1F is 31. A text that is no number gives the default
  // 7, not 0.
  const struct {
    const char* value;
    int asInt;
  } ints[] = {{"0x1F", 31}, {"42", 42}, {"-3", -3}, {"abc", 7}, {"", 7}};
  for (const auto& c : ints) {
    f.value = c.value;
    EXPECT_EQ(panel.getComponentIntValue("F", 7), c.asInt) << c.value;
  }

  // An absent ID: readers give their default, setters do nothing.
  EXPECT_EQ(panel.getComponentValue("Absent", "dflt"), GString("dflt"));
  EXPECT_TRUE(panel.getComponentBoolValue("Absent", true));
  // An absent component counts as disabled and not enabled, so those two stay opposites. It is not
  // empty either, so a false from isComponentEmpty() does not prove that a value exists.
  EXPECT_FALSE(panel.isComponentEnabled("Absent"));
  EXPECT_FALSE(panel.isComponentEmpty("Absent"));
  EXPECT_TRUE(panel.isComponentDisabled("Absent"));
  EXPECT_FALSE(panel.setComponentFocus("Absent"));
  panel.setComponentValue("Absent", "x");
  panel.setComponentEnabled("Absent", false);
  panel.setComponentVisible("Absent", false);

  // Values are passed on as text: true becomes "1" and 12 becomes "12", forms that the boolean and
  // integer readers accept.
  panel.setComponentValue("F", true);
  EXPECT_EQ(f.value, GString("1"));
  panel.setComponentValue("F", 12);
  EXPECT_EQ(f.value, GString("12"));
  panel.setComponentValue("F", "");
  EXPECT_TRUE(panel.isComponentEmpty("F"));
  panel.setComponentDisabled("F", true);
  EXPECT_TRUE(panel.isComponentDisabled("F"));
}

// Counts how often the lookup reads its name.
class CountedField : public Field
{
public:
  mutable int reads = 0;
  using Field::Field;
  virtual GString getName() const override
  {
    reads++;
    return Field::getName();
  }
};

// The panel remembers the last index it found and searches on from there, wrapping at the end.
// Asking for F3 again costs one read, and F4 then costs two, one for F3 and one for F4. A change
// that restarts at index 0 would still find the right component but fail the counts.
TEST_F(GDialogPanelTest, LookupsStartWhereTheLastOneStopped)
{
  GDialogFrame frame(&handler, resource("DlgTest"));
  GDialogPanel& panel = frame.getTopLevelPanel();
  std::vector<std::unique_ptr<CountedField>> fields;
  for (int i = 0; i < 5; i++)
    fields.push_back(std::make_unique<CountedField>(panel.getClientArea(), GString("F%d", GVArgs(i))));
  // Adds up the counts and clears them, so each check sees only the lookups since the last call.
  // The call after the first lookup discards what was read until then.
  auto reads = [&] {
    int n = 0;
    for (auto& f : fields) {
      n += f->reads;
      f->reads = 0;
    }
    return n;
  };
  EXPECT_EQ(panel.getComponentIndex("F3"), 3);
  (void)reads();
  EXPECT_EQ(panel.getComponentIndex("F3"), 3);
  EXPECT_EQ(reads(), 1);
  EXPECT_EQ(panel.getComponentIndex("F4"), 4);
  EXPECT_EQ(reads(), 2);
  EXPECT_EQ(panel.getComponentIndex("F0"), 0);
  EXPECT_EQ(panel.getComponentIndex("Nobody"), -1);
  // F0 two probes on from F4; the miss visits every component once.
  EXPECT_EQ(reads(), 2 + 5);
}

TEST_F(GDialogPanelTest, RemovingAComponentFreesItsHotKeyAndIndexesAreChecked)
{
  GDialogFrame frame(&handler, resource("DlgTest"));
  GDialogPanel& panel = frame.getTopLevelPanel();
  // The field comes from new, and the pointer is not used once the component is removed. Valid
  // indexes run from 0 to the count less one, so with a single component both 1 and -1 throw.
  auto* a = new Field(panel.getClientArea(), "A");
  EXPECT_EQ(a->autoAssocAHotKey("Open"), 0);
  EXPECT_THROW(panel.removeComponent(1), GNoSuchComponentException);
  EXPECT_THROW(panel.removeComponent(-1), GNoSuchComponentException);
  panel.removeComponent(0);
  EXPECT_EQ(panel.getComponentCount(), 0);
  // The character left the panel with the component.
  Field b(panel.getClientArea(), "B");
  EXPECT_EQ(b.autoAssocAHotKey("O"), -1);
}

// ---- Hot keys and keys -------------------------------------------------------------

TEST_F(GDialogPanelTest, EachComponentTakesTheFirstFreeCharacterOfItsText)
{
  GDialogFrame frame(&handler, resource("DlgTest"));
  GDialogPanel& panel = frame.getTopLevelPanel();
  Field open(panel.getClientArea(), "Open");
  Field options(panel.getClientArea(), "Options");
  Field other(panel.getClientArea(), "Other");
  // autoAssocAHotKey() returns the index of the character it took, or -1. "Open" takes O at 0;
  // "Options" finds O taken and gets P at 1; "- !" has no usable character, and "op" finds both
  // letters taken. Characters are kept in upper case, so 'o' and 'O' compete for one key.
  EXPECT_EQ(open.autoAssocAHotKey("Open"), 0);
  EXPECT_EQ(open.getHotKeyChar(), 'O');
  EXPECT_EQ(options.autoAssocAHotKey("Options"), 1);
  EXPECT_EQ(options.getHotKeyChar(), 'P');
  EXPECT_EQ(other.autoAssocAHotKey("- !"), -1);
  EXPECT_EQ(other.getHotKeyChar(), 0);
  EXPECT_EQ(other.autoAssocAHotKey("op"), -1);
  // Taking another text frees the old character first.
  EXPECT_EQ(open.autoAssocAHotKey("x"), 0);
  EXPECT_EQ(other.autoAssocAHotKey("op"), 0);
  EXPECT_EQ(other.getHotKeyChar(), 'O');
  // Outside a dialog panel there is no hot key.
  GWindow plain("Plain", "", nullptr);
  Field loose(plain, "Loose");
  EXPECT_EQ(loose.autoAssocAHotKey("Loose"), -1);
}

TEST_F(GDialogPanelTest, AltWithAHotKeyActsOnlyOnAVisibleEnabledComponent)
{
  GDialogFrame frame(&handler, resource("DlgTest"));
  GDialogPanel& panel = frame.getTopLevelPanel();
  Field a(panel.getClientArea(), "A");
  ASSERT_EQ(a.autoAssocAHotKey("Apply"), 0);
  // The key is 'a' while the text is "Apply", so case does not matter. For a taken character the
  // panel returns true even if the component is disabled or hidden: the key is used up, but no
  // action runs and the count stays 1.
  EXPECT_TRUE(panel.onKeyDown(altKey('a')));
  EXPECT_EQ(a.hotKeyActions, 1);
  a.setEnabled(false);
  EXPECT_TRUE(panel.onKeyDown(altKey('a')));
  a.setEnabled(true);
  a.setVisible(false);
  EXPECT_TRUE(panel.onKeyDown(altKey('a')));
  EXPECT_EQ(a.hotKeyActions, 1);
  // A free character is not the panel's.
  EXPECT_FALSE(panel.onKeyDown(altKey('z')));
  EXPECT_FALSE(panel.onKeyDown(key(VK_F5)));
}

TEST_F(GDialogPanelTest, ALabelsHotKeyFocusesTheNextComponentThatIsNotStatic)
{
  GDialogFrame frame(&handler, resource("DlgTest"));
  GDialogPanel& panel = frame.getTopLevelPanel();
  // A label's hot key serves the component behind it: Alt+N passes over L2 and ends at F. Nothing
  // follows L3, so Alt+T is used up without moving the focus; the search does not wrap round to F.
  Label first(panel.getClientArea(), "L1");
  Label second(panel.getClientArea(), "L2");
  Field last(panel.getClientArea(), "F");
  Label trailing(panel.getClientArea(), "L3");
  ASSERT_EQ(first.autoAssocAHotKey("Name"), 0);
  ASSERT_EQ(trailing.autoAssocAHotKey("Tail"), 0);
  handler.onMessage = [&](GDialogMessage& m) {
    if (m.getID() == GDialogMessageHandler::GM_QUERYPROFILE)
      postToHandler(panel, "keys");
    if (m.getID() == GDialogMessageHandler::GM_USER) {
      (void)WinSetFocus(HWND_DESKTOP, panel.getHWND());
      // The focus is put on the panel before each key, so that a focus already resting on the
      // expected window cannot pass the check.
      EXPECT_TRUE(panel.onKeyDown(altKey('n')));
      EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), last.getHWND());
      (void)WinSetFocus(HWND_DESKTOP, panel.getHWND());
      EXPECT_TRUE(panel.onKeyDown(altKey('t')));
      EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), panel.getHWND());
      m.getDialog().dismiss("done");
    }
    return true;
  };
  EXPECT_EQ(frame.execute(nullptr), GString("done"));
}

TEST_F(GDialogPanelTest, TabArrowsAndEnterMoveTheFocusAndEscClosesThroughTheHandler)
{
  GDialogFrame frame(&handler, resource("DlgTest"));
  GDialogPanel& panel = frame.getTopLevelPanel();
  Field a(panel.getClientArea(), "A");
  Field b(panel.getClientArea(), "B");
  Field c(panel.getClientArea(), "C");
  // Oily matters to the arrows and to Enter, which pass over B, but not to Tab and Backtab, which
  // stop there.
  b.setOily(true);
  Strings focus;
  int closes = 0;
  handler.onMessage = [&](GDialogMessage& m) {
    switch (m.getID()) {
    case GDialogMessageHandler::GM_QUERYPROFILE:
      postToHandler(panel, "keys");
      return true;
    case GDialogMessageHandler::GM_FOCUSSET:
      focus.push_back(m.getParam1String().cstring());
      return true;
    case GDialogMessageHandler::GM_USER: {
      const HWND top = frame.getHWND();
      // The keys are injected together and handled in turn, each starting from where the last one
      // left the focus. The first "A" in the expected list comes from the dialog's start, the
      // other five from these keys.
      pressKey(top, VK_TAB, 0x0F);                // A to B
      pressKey(top, VK_DOWN, 0x50);               // B to C, past nothing oily
      pressKey(top, VK_UP, 0x48);                 // C to A: B is oily
      pressKey(top, VK_NEWLINE, 0x1C);            // no default button: A to C
      pressKey(top, VK_BACKTAB, 0x0F, KC_SHIFT);  // C to B
      pressKey(top, VK_ESC, 0x01);
      return true;
    }
    case GDialogMessageHandler::GM_CLOSEWIN:
      if (++closes == 1)
        m.getDialog().dismiss("closed");
      return true;
    default:
      return false;
    }
  };
  EXPECT_EQ(frame.execute(nullptr), GString("closed"));
  EXPECT_EQ((Strings{"A", "B", "C", "A", "C", "B"}), focus);
  EXPECT_EQ(closes, 1);
}

TEST_F(GDialogPanelTest, DisablingOrHidingTheFocusedComponentMovesTheFocusOn)
{
  GDialogFrame frame(&handler, resource("DlgTest"));
  GDialogPanel& panel = frame.getTopLevelPanel();
  Field a(panel.getClientArea(), "A");
  Field b(panel.getClientArea(), "B");
  Field c(panel.getClientArea(), "C");
  Strings focus;
  handler.onMessage = [&](GDialogMessage& m) {
    if (m.getID() == GDialogMessageHandler::GM_QUERYPROFILE)
      postToHandler(panel, "go");
    if (m.getID() == GDialogMessageHandler::GM_FOCUSSET)
      focus.push_back(m.getParam1String().cstring());
    if (m.getID() == GDialogMessageHandler::GM_USER) {
      // A has the focus when it is disabled, so the focus goes to B; B is then hidden, so it goes
      // to C. Hiding A later does not touch the focused component, so just three GM_FOCUSSET
      // messages arrive.
      panel.setComponentEnabled("A", false);
      panel.setComponentVisible("B", false);
      // Not the focused one: the focus stays.
      panel.setComponentEnabled("A", true);
      panel.setComponentVisible("A", false);
      m.getDialog().dismiss("done");
    }
    return true;
  };
  EXPECT_EQ(frame.execute(nullptr), GString("done"));
  EXPECT_EQ((Strings{"A", "B", "C"}), focus);
}

TEST_F(GDialogPanelTest, AValueSetByTheProgramIsReportedOnlyWhenAskedFor)
{
  GDialogFrame frame(&handler, resource("DlgTest"));
  GDialogPanel& panel = frame.getTopLevelPanel();
  Field a(panel.getClientArea(), "A");
  // The options shape the report: with OPT_EMPTY_CTRLCHANGED it comes without the value, so E's
  // line ends at the bar, and with OPT_NO_CTRLCHANGED none comes, even when one is asked for.
  Field empty(panel.getClientArea(), "E", GWindow::OPT_EMPTY_CTRLCHANGED);
  Field silent(panel.getClientArea(), "S", GWindow::OPT_NO_CTRLCHANGED);
  Label label(panel.getClientArea(), "L");
  a.value = "a0";
  empty.value = "e0";
  handler.onMessage = [&](GDialogMessage& m) {
    if (m.getID() == GDialogMessageHandler::GM_QUERYPROFILE) {
      // Drops the initial value reports, so that those collected below come from these four calls.
      // The false in the first call keeps "quiet" from the handler.
      log.clear();
      panel.setComponentValue("A", "quiet", false);
      panel.setComponentValue("A", "loud", true);
      panel.setComponentValue("E", "e1", true);
      panel.setComponentValue("S", "s1", true);
      m.getDialog().dismiss("done");
    }
    return true;
  };
  EXPECT_EQ(frame.execute(nullptr), GString("done"));
  Strings reports;
  std::copy_if(log.begin(), log.end(), std::back_inserter(reports),
               [](const std::string& l) { return l.find("GM_CTRLCHANGED") != l.npos; });
  EXPECT_EQ((Strings{"DlgTest:GM_CTRLCHANGED A|loud", "DlgTest:GM_CTRLCHANGED E|"}), reports);
}

TEST_F(GDialogPanelTest, APanelWithoutInitialReportsStillHearsItsInit)
{
  GDialogFrame frame(&handler, resource("DlgTest"));
  GDialogPanel& panel = frame.getTopLevelPanel();
  Field a(panel.getClientArea(), "A");
  Label label(panel.getClientArea(), "L");
  // Suppresses only the initial value reports. GM_INITDIALOG still comes first, and
  // GM_QUERYPROFILE still comes to end the run.
  panel.setNoInitCtrlChanged(true);
  handler.onMessage = [&](GDialogMessage& m) {
    if (m.getID() == GDialogMessageHandler::GM_QUERYPROFILE)
      m.getDialog().dismiss("done");
    return true;
  };
  EXPECT_EQ(frame.execute(nullptr), GString("done"));
  EXPECT_EQ(log.front(), "DlgTest:GM_INITDIALOG");
  EXPECT_TRUE(
      std::none_of(log.begin(), log.end(), [](const std::string& l) { return l.find("GM_CTRLCHANGED") != l.npos; }));
}

TEST_F(GDialogPanelTest, CommandsAndTimersReachTheHandlerOfTheirPanelFirst)
{
  GDialogFrame frame(&handler, resource("DlgTest"));
  GDialogPanel& panel = frame.getTopLevelPanel();
  std::vector<std::string> innerLog;
  dialogtest::Recorder innerHandler(innerLog);
  auto* inner = new GDialogPanel(panel, panel.getClientArea(), "Inner", "", &innerHandler, resource("DlgInner"));
  Field deep(inner->getClientArea(), "Deep");
  handler.onMessage = [&](GDialogMessage& m) {
    if (m.getID() == GDialogMessageHandler::GM_QUERYPROFILE) {
      // The command starts at the innermost component and climbs through the panels. The call
      // gives true because the outer handler takes it after the inner one has passed it on.
      GAbstractCommand cmd("cmdGo", GString::Empty);
      EXPECT_TRUE(deep.executeAbstractCommand(&cmd));
      panel.startTimer("Tick", 1);
    }
    if (m.getID() == GDialogMessageHandler::GM_TIMER) {
      // A timer fires repeatedly until it is stopped, so it is stopped before the dismissal.
      panel.stopTimer("Tick");
      m.getDialog().dismiss("done");
    }
    return true;
  };
  EXPECT_EQ(frame.execute(nullptr), GString("done"));
  // The inner handler did not handle the command, so it went on up.
  EXPECT_NE(std::find(innerLog.begin(), innerLog.end(), "Inner:GM_COMMAND cmdGo|"), innerLog.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "DlgTest:GM_COMMAND cmdGo|"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "DlgTest:GM_TIMER Tick|"), log.end());
}

}  // namespace

// ---- Components from resource text --------------------------------------------

namespace {

class GDialogPanelComponentsTest : public dialogtest::DialogTest
{
protected:
  void SetUp() override
  {
    DialogTest::SetUp();
    // The records include incomplete ones: Numbers has texts for 3 and 4 but none for 5 and starts
    // outside its range, Word has a text that is no number, and two text entries have no ID. Both
    // tabs of Tabs show DlgPage, and id2 gives the second a name of its own.
    addResources("DlgPage = dialog(text=PageText width=20 height=4)()\n"
                 "DlgParts = dialog(width=60 height=20)(\n"
                 "  textentry(id=Wide width=20)\n"
                 "  textentry(id=Narrow)\n"
                 "  textentry(id=Limited maxtext=5 width=20)\n"
                 "  spinner(id=Numbers min=3 max=5 3=three 4=four text=9)\n"
                 "  spinner(id=Words min=1 max=3 1=one 2=two 3=three text=2)\n"
                 "  progressbar(id=Hex text=0x10)\n"
                 "  progressbar(id=Word text=abc minvalue=5 maxvalue=50 vertical)\n"
                 "  listbox(id=Multi multisel)\n"
                 "  tabbedpanel(id=Tabs tab1=DlgPage tab2=DlgPage id2=Second text2=Two)\n"
                 "  textentry()\n"
                 "  textentry()\n"
                 ")\n"
                 "DlgNoPage = dialog()(tabbedpanel(id=T tab1=Missing))\n"
                 "DlgButtons = dialog(width=40 height=8)(\n"
                 "  textentry(id=Name width=20)\n"
                 "  textentry(id=Other width=20)\n"
                 "  pushbutton(id=DLG_OK text=~OK default)\n"
                 "  pushbutton(id=DLG_CANCEL text=Cancel escape)\n"
                 "  pushbutton(id=Both text=Both default escape)\n"
                 ")\n"
                 "DlgOuter = dialog(width=40 height=10)(\n"
                 "  pushbutton(id=OuterOK text=OK default)\n"
                 "  tabbedpanel(id=Tabs tab1=DlgInnerPage)\n"
                 ")\n"
                 "DlgInnerPage = dialog(width=30 height=5)(textentry(id=A width=10) textentry(id=B width=10))\n"
                 "DlgBackwards = dialog()(spinner(id=S min=9 max=1))\n");
  }

  template <class T>
  static T& component(GDialogPanel& panel, const char* id)
  {
    T* c = dynamic_cast<T*>(&panel.getComponentByID(id));
    EXPECT_NE(c, nullptr) << id;
    return *c;
  }
};

TEST_F(GDialogPanelComponentsTest, EachTypeIsBuiltWithTheOptionsOfItsRecord)
{
  GDialogFrame frame(&handler, resource("DlgParts"));
  GDialogPanel& panel = frame.getTopLevelPanel();
  // Asserted because the last checks reach for indexes 9 and 10, the two entries without IDs.
  ASSERT_EQ(panel.getComponentCount(), 11);

  // A text entry takes as many characters as its width plus one.
  auto limit = [&](const char* id) {
    // The limit is read from the entry's peer window. Wide gets 20 + 1 = 21. Narrow names no
    // width, which counts as 0 here, so it gets 1. An explicit maxtext replaces the rule: Limited
    // gets 5 despite its width of 20.
    GTextEntry& entry = component<GTextEntry>(panel, id);
    return static_cast<int>(LONGFROMMR(entry.getPeer().sendMessage(EM_QUERYTEXTLIMIT)));
  };
  EXPECT_EQ(limit("Wide"), 21);
  EXPECT_EQ(limit("Narrow"), 1);
  EXPECT_EQ(limit("Limited"), 5);
  // Without a width the type's default size holds.
  const GDimension narrow = panel.getComponentByID("Narrow").getWindowSize();
  EXPECT_EQ(narrow.width, panel.convertToPixelWidth(33.0));
  EXPECT_EQ(narrow.height, panel.convertToPixelHeight(1.0));

  // Texts for only some of the numbers leave the spinner with numbers; a
  // start outside the range is the minimum.
  GSpinner& numbers = component<GSpinner>(panel, "Numbers");
  // The start 9 lies outside 3 to 5, so the spinner begins at 3. As number 5 has no text, the
  // value reads "3" and not "three". Words covers its whole range, and its text=2 selects the
  // value 2.
  EXPECT_EQ(numbers.getCurrentValue(), 3);
  EXPECT_EQ(numbers.queryValue(), GString("3"));
  GSpinner& words = component<GSpinner>(panel, "Words");
  EXPECT_EQ(words.getCurrentValue(), 2);

  GProgressBar& hex = component<GProgressBar>(panel, "Hex");
  EXPECT_EQ(hex.getCurrentValue(), 16);
  EXPECT_TRUE(hex.isHorizontal());
  GProgressBar& word = component<GProgressBar>(panel, "Word");
  EXPECT_EQ(word.getMinValue(), 5);
  EXPECT_EQ(word.getMaxValue(), 50);
  EXPECT_FALSE(word.isHorizontal());
  // 0 lies below the minimum of 5, so a text that is no number must not turn into it.
  EXPECT_NE(word.getCurrentValue(), 0);

  EXPECT_TRUE(component<GListBox>(panel, "Multi").isMultipleSelection());

  GTabbedPanel& tabs = component<GTabbedPanel>(panel, "Tabs");
  ASSERT_EQ(tabs.getTabCount(), 2);
  // A tab without an id goes by the name of its page's dialog, so the first is found as "DlgPage".
  EXPECT_EQ(tabs.getTabIndex("DlgPage"), 0);
  EXPECT_EQ(tabs.getTabIndex("Second"), 1);
  // A tab page is a dialog panel of its own that shares the frame and has the outer panel as owner
  // and parent. A page can reach the outer default button by searching upwards.
  GDialogPanel* page = dynamic_cast<GDialogPanel*>(&tabs.getTabPanel(1));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->getOwnerPanel(), &panel);
  EXPECT_EQ(&page->getDialogFrame(), &frame);
  EXPECT_EQ(page->getParentDialogPanel(), &panel);

  // Components without IDs get names of their own.
  EXPECT_NE(panel.getComponentByIndex(9).getName(), panel.getComponentByIndex(10).getName());
  EXPECT_FALSE(panel.getComponentByIndex(9).getName().isEmpty());
}

TEST_F(GDialogPanelComponentsTest, BadPagesAndRangesFailTheDialog)
{
  // Both dialogs fail on their first component, and the cause is carried through in full. A
  // reversed range is an error: min=9 with max=1 is neither swapped nor clamped.
  const struct {
    const char* dialog;
    const char* message;
  } cases[] = {
      {"DlgNoPage", "Error adding Component #1 in dialog 'DlgNoPage'. Component ID is 'T'. Original message is: "
                    "No such dialog resource: \"Missing\""},
      {"DlgBackwards", "Error adding Component #1 in dialog 'DlgBackwards'. Component ID is 'S'. Original message "
                       "is: The spinner's MIN 9 is above its MAX 1"},
  };
  for (const auto& c : cases) {
    try {
      GDialogFrame frame(&handler, resource(c.dialog));
      ADD_FAILURE() << c.dialog;
    } catch (GAddComponentException& e) {
      EXPECT_EQ(MessageOf(e), c.message);
    }
  }
}

TEST_F(GDialogPanelComponentsTest, AComponentAddedToARunningPanelIsPreparedAtOnce)
{
  GDialogFrame frame(&handler, resource("DlgPage"));
  GDialogPanel& panel = frame.getTopLevelPanel();
  handler.onMessage = [&](GDialogMessage& m) {
    if (m.getID() == GDialogMessageHandler::GM_QUERYPROFILE) {
      // The panel's other components are prepared when the run starts. One added later has missed
      // that, so addComponent() has to prepare it before returning; only then can it report the
      // change made below.
      GWindow& added = panel.addComponent(GString("textentry(id=Late width=20 text=hello)"));
      EXPECT_TRUE(added.isInitialized());
      log.clear();
      panel.setComponentValue("Late", "typed", true);
      m.getDialog().dismiss("done");
    }
    return true;
  };
  EXPECT_EQ(frame.execute(nullptr), GString("done"));
  EXPECT_EQ(log.front(), "DlgPage:GM_CTRLCHANGED Late|typed");
  EXPECT_EQ(panel.getComponentValue("Late"), GString("typed"));
}

TEST_F(GDialogPanelComponentsTest, TheRecordsButtonsAreTheDefaultAndEscapeButtons)
{
  GDialogFrame frame(&handler, resource("DlgButtons"));
  GDialogPanel& panel = frame.getTopLevelPanel();
  GPushButton& ok = component<GPushButton>(panel, "DLG_OK");
  GPushButton& both = component<GPushButton>(panel, "Both");
  // The last record that asks for it is the one.
  EXPECT_EQ(panel.getDefaultPushButton(false), &both);
  EXPECT_EQ(panel.getEscapePushButton(false), &both);
  EXPECT_TRUE(both.isDefaultButton());
  EXPECT_FALSE(ok.isDefaultButton());
  // Making DLG_OK the default also takes the mark from Both. The escape button is set separately,
  // so removing DLG_OK later clears the default and leaves the escape button in place.
  panel.setDefaultPushButton(&ok);
  EXPECT_TRUE(ok.isDefaultButton());
  EXPECT_FALSE(both.isDefaultButton());
  panel.setEscapePushButton(&component<GPushButton>(panel, "DLG_CANCEL"));
  // A removed button leaves the panel without it.
  panel.removeComponent(panel.getComponentIndex("DLG_OK"));
  // True widens the search to the panels above, so null means that no default is left at all. A
  // panel that kept the removed button would let Enter press a component that is no longer there.
  EXPECT_EQ(panel.getDefaultPushButton(true), nullptr);
  EXPECT_NE(panel.getEscapePushButton(false), nullptr);
}

TEST_F(GDialogPanelComponentsTest, EnterPressesTheDefaultButtonAndEscTheEscapeButton)
{
  // VK_NEWLINE is the main Enter key and VK_ENTER the one on the keypad; both have to press the
  // default button. Esc first asks the handler with GM_CLOSEWIN. If that returns false, the escape
  // button is pressed and gives "DLG_CANCEL"; if the handler takes the request, the result is
  // "closed".
  const struct {
    ULONG key;
    ULONG scan;
    bool closeHandled;
    const char* result;
  } cases[] = {{VK_NEWLINE, 0x1C, false, "DLG_OK"},
               {VK_ENTER, 0x5A, false, "DLG_OK"},
               {VK_ESC, 0x01, false, "DLG_CANCEL"},
               {VK_ESC, 0x01, true, "closed"}};
  for (const auto& c : cases) {
    GDialogFrame frame(&handler, resource("DlgButtons"));
    GDialogPanel& panel = frame.getTopLevelPanel();
    // In the script Both is the last to ask for either role, so the two buttons under test are set
    // here.
    panel.setDefaultPushButton(&component<GPushButton>(panel, "DLG_OK"));
    panel.setEscapePushButton(&component<GPushButton>(panel, "DLG_CANCEL"));
    handler.onMessage = [&](GDialogMessage& m) {
      switch (m.getID()) {
      case GDialogMessageHandler::GM_QUERYPROFILE:
        postToHandler(panel, "keys");
        return true;
      case GDialogMessageHandler::GM_USER:
        pressKey(frame.getHWND(), c.key, c.scan);
        return true;
      case GDialogMessageHandler::GM_COMMAND:
        // The command carries the pressed button's ID, so the result tells which button the key
        // reached.
        m.getDialog().dismiss(m.getParam1String());
        return true;
      case GDialogMessageHandler::GM_CLOSEWIN:
        if (c.closeHandled)
          m.getDialog().dismiss("closed");
        return c.closeHandled;
      default:
        return false;
      }
    };
    EXPECT_EQ(frame.execute(nullptr), GString(c.result)) << c.result;
  }
}

TEST_F(GDialogPanelComponentsTest, EnterInANestedPanelMovesTheFocusInsteadOfPressingTheOuterDefault)
{
  GDialogFrame frame(&handler, resource("DlgOuter"));
  GDialogPanel& panel = frame.getTopLevelPanel();
  GTabbedPanel& tabs = component<GTabbedPanel>(panel, "Tabs");
  GDialogPanel& page = dynamic_cast<GDialogPanel&>(tabs.getTabPanel(0));
  GTextEntry& a = component<GTextEntry>(page, "A");
  GTextEntry& b = component<GTextEntry>(page, "B");
  ASSERT_NE(panel.getDefaultPushButton(false), nullptr);
  // Asked with true, the page finds the outer panel's default button. Enter inside the page must
  // still not press it: the focus moves from A to B and commands stays empty.
  EXPECT_EQ(page.getDefaultPushButton(true), panel.getDefaultPushButton(false));
  Strings commands;
  HWND focusAfter = NULLHANDLE;
  handler.onMessage = [&](GDialogMessage& m) {
    switch (m.getID()) {
    case GDialogMessageHandler::GM_QUERYPROFILE:
      postToHandler(panel, "enter");
      return true;
    case GDialogMessageHandler::GM_USER:
      if (m.getParam1String() == "enter") {
        a.grabFocus();
        pressKey(frame.getHWND(), VK_NEWLINE, 0x1C);
        // Esc comes after Enter: its close request sees where Enter left
        // the focus.
        pressKey(frame.getHWND(), VK_ESC, 0x01);
      }
      return true;
    case GDialogMessageHandler::GM_CLOSEWIN:
      focusAfter = WinQueryFocus(HWND_DESKTOP);
      m.getDialog().dismiss("done");
      return true;
    case GDialogMessageHandler::GM_COMMAND:
      commands.push_back(m.getParam1String().cstring());
      return true;
    default:
      return false;
    }
  };
  EXPECT_EQ(frame.execute(nullptr), GString("done"));
  EXPECT_TRUE(commands.empty());
  // A text entry may hold the focus in a child window, so a focus inside B counts as much as one
  // on B itself.
  EXPECT_TRUE(WinIsChild(focusAfter, b.getHWND()) || focusAfter == b.getHWND());
}

}  // namespace
