/*
 * Turns one accelerator entry of a resource script into a key name for look-up and a key text for
 * display. loadFromScript gathers the base key, the modifier flags and the user data in whatever
 * order they stand, then hands key and flags to setKey, which builds both strings. The key name
 * table serves both steps: it decides which base keys a script may use and supplies their display
 * text.
 */
#include "quor/resource/GAccelItem.h"

#include "quor/exceptions/GRcException.h"
#include "quor/resource/GRcCompiler.h"
#include "quor/resource/GRcParamList.h"
#include "quor/resource/GRcTokenizer.h"

GAccelItem::GAccelItem(const GString& commandID) : GAbstractCommand(commandID, GString::Empty) {}

GAccelItem::~GAccelItem() {}

const GKeyBag<GString>& GAccelItem::GetKeyNameTable()
{
  // Built once, at the first call, and never deleted, so the returned reference stays good even
  // while static objects are being destroyed.
  static const GKeyBag<GString>* const table = [] {
    GKeyBag<GString>* bag = new GKeyBag<GString>(64, -3, true);
    static const char* const named[][2] = {{"VK_F1", "F1"},
                                           {"VK_F2", "F2"},
                                           {"VK_F3", "F3"},
                                           {"VK_F4", "F4"},
                                           {"VK_F5", "F5"},
                                           {"VK_F6", "F6"},
                                           {"VK_F7", "F7"},
                                           {"VK_F8", "F8"},
                                           {"VK_F9", "F9"},
                                           {"VK_F10", "F10"},
                                           {"VK_F11", "F11"},
                                           {"VK_F12", "F12"},
                                           {"VK_DOWN", "Down"},
                                           {"VK_UP", "Up"},
                                           {"VK_LEFT", "Left"},
                                           {"VK_RIGHT", "Right"},
                                           {"VK_PAGEUP", "PgUp"},
                                           {"VK_PAGEDOWN", "PgDn"},
                                           {"VK_HOME", "Home"},
                                           {"VK_END", "End"},
                                           {"VK_INSERT", "Ins"},
                                           {"VK_DELETE", "Del"},
                                           {"VK_TAB", "Tab"},
                                           {"VK_ESC", "Esc"},
                                           {"VK_BACKSPACE", "Backspace"},
                                           {"VK_SPACE", "Space"},
                                           {"VK_ENTER", "Enter"},
                                           {"VK_MENU", "Menu"}};
    for (const auto& entry : named)
      bag->put(entry[0], new GString(entry[1]), true);
    // These characters are their own display text. As the bag ignores case, "a" in a script finds
    // the entry put here as "A".
    const char* chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789+-/*\\.,_?={}[]()<>!|@$\"#%&;:";
    for (const char* c = chars; *c != '\0'; c++)
      bag->put(GString(*c), new GString(*c), true);
    return bag;
  }();
  return *table;
}

void GAccelItem::loadFromScript(GRcTokenizer& tokenizer, GResourceTable*)
{
  GRcParamList list(tokenizer);
  GString key;
  bool control = false, alt = false, shift = false, num = false, up = false;
  while (const GRcToken* token = list.next()) {
    if (*token == GRcCompiler::KwKey) {
      // A filled key means that one was read before; a second is an error rather than a silent
      // replacement.
      if (!key.isEmpty())
        gthrow_(GRcException(tokenizer, 49));
      const GRcToken& value = tokenizer.nextTokenAfterEquals();
      if (!GetKeyNameTable().containsKey(value.getText()))
        gthrow_(GRcException(tokenizer, 18, GVArgs(value.getText())));
      key = value.getText();
    } else if (*token == GRcCompiler::KwUserData) {
      setUserData(tokenizer.nextValueOnce(userDataDefined, 47));
    } else if (*token == GRcCompiler::KwControl) {
      control = true;
    } else if (*token == GRcCompiler::KwAltKey) {
      alt = true;
    } else if (*token == GRcCompiler::KwShift) {
      shift = true;
    } else if (*token == GRcCompiler::KwNum) {
      num = true;
    } else if (*token == GRcCompiler::KwUp) {
      up = true;
    } else {
      gthrow_(GRcException(tokenizer, 9, GVArgs(token->getText())));
    }
  }
  // Modifiers alone make no binding, as there would be no base key to carry their suffixes.
  if (key.isEmpty())
    gthrow_(GRcException(tokenizer, 50));
  setKey(key, control, alt, shift, num, up);
}

// "vk_f5" with control and shift gives the name "VK_F5_C_S" and the text "Ctrl+Shift+F5"; "A" with
// alt and num gives "A_A_N" and "Alt+Num A".
void GAccelItem::setKey(const GString& key, bool control, bool alt, bool shift, bool num, bool up)
{
  GString name(key);
  name.toUpperCase();
  GString text;
  bool joined = false;
  // The row order fixes the suffix order, whatever order the script used, so that equal
  // combinations get equal names and a second binding is noticed. Num has to stay last, because
  // its trailing blank stands where the final "+" would go.
  const struct {
    bool set;
    const char* suffix;
    const char* word;
  } modifiers[] = {{control, "_C", "Ctrl"}, {alt, "_A", "Alt"}, {shift, "_S", "Shift"}, {num, "_N", "Num "}};
  for (const auto& m : modifiers) {
    if (!m.set)
      continue;
    name += m.suffix;
    if (joined)
      text += "+";
    text += m.word;
    joined = true;
  }
  if (up)
    name += "_U";
  // "Num " ends in a blank and takes no "+".
  if (joined && !num)
    text += "+";
  // A key that the table lacks, possible when setKey is called directly, leaves just the modifiers
  // in the text.
  const GString* display = GetKeyNameTable().get(key);
  if (display != nullptr)
    text += *display;
  if (up)
    text += " (Up)";
  keyName = name;
  keyText = text;
}
