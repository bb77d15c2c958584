/*
 * Turns a string of button letters into a modal dialog and the user's reaction into an Answer. The
 * constructor does all the preparation: it resolves the texts, parses the letters into parallel
 * lists of texts, answers and IDs, then measures the message and lays out the components. show()
 * runs the finished dialog, whose messages come back to handleDialogMessage(). The dialog ends
 * with a string argument, either a button ID or the time-out marker, and answerOf() maps that
 * string to the answer.
 */
#include "quor/gui/GMessageBox.h"

#include <charconv>
#include <string_view>

#include "os2/utf8.h"
#include "quor/GProgram.h"
#include "quor/exceptions/GIllegalArgumentException.h"
#include "quor/exceptions/GNumberFormatException.h"
#include "quor/gui/GDialogFrame.h"
#include "quor/gui/GDialogPanel.h"
#include "quor/gui/GGraphics.h"
#include "quor/gui/GPushButton.h"
#include "quor/gui/GStaticText.h"
#include "quor/gui/event/GDialogMessage.h"
#include "quor/primitives/GStringl.h"
#include "quor/sys/GSystem.h"
#include "quor/primitives/GVArgs.h"
#include "quor/util/GLog.h"

// Contents: helpers - construction and the button letters - the dialog -
// running the box.

const GString GMessageBox::TimeoutArgument(":Timer!");
const GString GMessageBox::TimerName("TIMER1HZ");
const GString GMessageBox::MonospaceFont("8.Courier");

namespace {

GString Resolve(const GString& text)
{
  // Title, message, built-in button keys and the caller's button texts go through this before
  // layout, so widths are measured on the text that is shown and not on a key such as "%DLG_OK".
  return GStringl::LoadText(text.cstring(), 1, 0);
}

int CharCount(const GString& text)
{
  // Layout widths are in characters, so the UTF-8 bytes of one accented letter must not count as
  // several columns.
  return static_cast<int>(os2::utf8::Count(std::string_view(text.cstring(), static_cast<size_t>(text.length()))));
}

// A real with six decimals and a point whatever the locale says, as the
// component reader expects it.
GString Real(double value)
{
  char buf[64];
  // One byte of the buffer is held back for the terminator, because to_chars writes none.
  const auto res = std::to_chars(buf, buf + sizeof(buf) - 1, value, std::chars_format::fixed, 6);
  *res.ptr = '\0';
  return GString(buf);
}

// Inside a quoted value of component text the reader turns a backslash
// and the next character into that character; every other byte, UTF-8
// included, stands for itself.
GString Quoted(const GString& text)
{
  // Needed for button IDs, which are made from visible texts: a button text Say "Hi" becomes Say
  // \"Hi\", so its quotes do not end the id value early.
  GString s;
  for (int i = 0; i < text.length(); i++) {
    const char c = text[i];
    if (c == '"' || c == '\\')
      s += '\\';
    s += c;
  }
  return s;
}

// One row per button letter. A null allTextKey means the letter has no "to all" form; parseFlags()
// then leaves a following '!' unread, and the next pass rejects it as an unknown letter.
struct ButtonLetter {
  char letter;
  const char* textKey;
  GMessageBox::Answer answer;
  const char* allTextKey;
  GMessageBox::Answer allAnswer;
};

const ButtonLetter ButtonLetters[] = {
    {'a', "%DLG_ABORT", GMessageBox::ANSWER_ABORT, nullptr, GMessageBox::ANSWER_ABORT},
    {'r', "%DLG_RETRY", GMessageBox::ANSWER_RETRY, nullptr, GMessageBox::ANSWER_RETRY},
    {'i', "%DLG_IGNORE", GMessageBox::ANSWER_IGNORE, nullptr, GMessageBox::ANSWER_IGNORE},
    {'y', "%DLG_YES", GMessageBox::ANSWER_YES, "%DLG_YESTOALL", GMessageBox::ANSWER_YESTOALL},
    {'n', "%DLG_NO", GMessageBox::ANSWER_NO, nullptr, GMessageBox::ANSWER_NO},
    {'c', "%DLG_CANCEL", GMessageBox::ANSWER_CANCEL, nullptr, GMessageBox::ANSWER_CANCEL},
    {'o', "%DLG_OK", GMessageBox::ANSWER_OK, nullptr, GMessageBox::ANSWER_OK},
    {'s', "%DLG_SKIP", GMessageBox::ANSWER_SKIP, "%DLG_SKIPALL", GMessageBox::ANSWER_SKIPALL},
    {'h', "%DLG_HELP", GMessageBox::ANSWER_HELP, nullptr, GMessageBox::ANSWER_HELP},
    {'f', "%DLG_FAIL", GMessageBox::ANSWER_FAIL, nullptr, GMessageBox::ANSWER_FAIL},
};

// Indexed by Type, as is TypeDigits below, so the order of both tables must follow the enum.
const char* const TypeTitleKeys[] = {"%MSG_TITLE_LOGO",    "%MSG_TITLE_LOGO", "%MSG_TITLE_QUESTION", "%MSG_TITLE_ERROR",
                                     "%MSG_TITLE_WARNING", "%MSG_TITLE_INFO", "%MSG_TITLE_CRITERROR"};
const char TypeDigits[] = {'1', '1', '2', '3', '4', '5', '6'};

// The Close item of the frame's system menu, wherever it stands in it.
void SetCloseEnabled(GWindow& frame, bool enable)
{
  const HWND sysMenu = WinWindowFromID(frame.getHWND(), FID_SYSMENU);
  if (sysMenu != NULLHANDLE)
    (void)WinSendMsg(sysMenu, MM_SETITEMATTR, MPFROM2SHORT(SC_CLOSE, TRUE),
                     MPFROM2SHORT(MIA_DISABLED, enable ? 0 : MIA_DISABLED));
}

}  // namespace

// ---- Construction and the button letters ----

GMessageBox::GMessageBox(Type type, const GString& message, const GString& titleText, const GString& flags,
                         bool monospace, const GString& userText1, const GString& userText2, const GString& userText3)
    : buttonTexts(6, -3), answers(6, -3), buttonIDs(6, -3)
{
  // A type beyond the last enum value falls back to the logo, which keeps the two table lookups
  // within bounds.
  const int t = type <= TYPE_CRITICAL ? type : TYPE_LOGO;
  GString letters = flags.isEmpty() ? GString("O") : flags;
  // The type's icon digit goes in front, so a digit in the caller's flags is read later and wins:
  // TYPE_WARNING with "3o" is parsed as "43o" and ends with ICON_ERROR.
  letters.insert(TypeDigits[t], 0);
  title = Resolve(titleText.isEmpty() ? GString(TypeTitleKeys[t]) : titleText);
  const GString text = Resolve(message);
  try {
    parseFlags(letters, userText1, userText2, userText3);
  } catch (GIllegalArgumentException&) {
    // The error is raised again with the caller's own flags, without the digit that was put in
    // front of them.
    gthrow_(GIllegalArgumentException(GString("Illegal flags: \"%s\"", GVArgs(flags)).cstring()));
  }
  // A box with neither a button nor a time-out could never be closed.
  if (buttonCount == 0 && timeout <= 0)
    addButton(Resolve("%DLG_OK"), ANSWER_OK, true, false);
  // Without a capital letter the last button becomes the default: "yn" gives index 1, the No
  // button.
  if (buttonCount > 0 && defaultButton < 0)
    defaultButton = buttonCount - 1;
  // The resolved button text doubles as the component ID, which answerOf() compares with the
  // dismissal argument.
  for (int i = 0; i < buttonCount; i++)
    buttonIDs.add(new GString(buttonTexts.get(i)));
  buildDialog(text, monospace);
}

GMessageBox::~GMessageBox()
{
  delete dialog;
}

void GMessageBox::addButton(const GString& text, Answer answer, bool isDefault, bool isEscape)
{
  // The three lists of the box run in parallel: index i means the same button in texts, answers
  // and IDs. The default and escape indexes are taken before the count goes up, and a later button
  // marked so replaces an earlier one.
  buttonTexts.add(new GString(text));
  answers.add(new GInteger(answer));
  if (isDefault)
    defaultButton = buttonCount;
  if (isEscape)
    escapeButton = buttonCount;
  buttonCount++;
}

void GMessageBox::parseFlags(const GString& flags, const GString& userText1, const GString& userText2,
                             const GString& userText3)
{
  static const char* const Icons[] = {"ICON_LOGO", "ICON_QUESTION", "ICON_ERROR", "ICON_WARNING", "ICON_INFORMATION"};
  const int len = flags.length();
  int i = 0;
  // Reads one element per pass, and each branch moves i past what it used. With the question type
  // "Yy!nc" arrives as "2Yy!nc": the question icon, Yes as the default, Yes to all from the two
  // characters "y!", No, and Cancel as the escape button.
  while (i < len) {
    const char c = flags[i];
    const char lower = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    const bool upper = c != lower;
    if (c >= '1' && c <= '5') {
      iconName = Icons[c - '1'];
      i++;
      continue;
    }
    if (c == '6') {
      // A critical error has no icon of its own.
      iconName = GString::Empty;
      i++;
      continue;
    }
    if (lower == 'b') {
      beep = true;
      i++;
      continue;
    }
    if (lower == 't') {
      int j = i + 1;
      // Takes in every digit that follows, so an icon digit has to stand before the time-out:
      // "t305" is 305 seconds, not 30 seconds and an icon.
      while (j < len && flags[j] >= '0' && flags[j] <= '9')
        j++;
      const GString digits = flags.substring(i + 1, j);
      try {
        timeout = GInteger::ParseInt(digits);
      } catch (GNumberFormatException& e) {
        if (GLog::Filter(GLog::PROD))
          GLog::Log(nullptr, this, __FILE__, __LINE__, "GMessageBox::parseFlags()",
                    GString("Illegal timeout string: \"%s\". Defaults to 60 seconds. Message is: %s",
                            GVArgs(flags.substring(i)).add(e.getMessage())));
        // A number that cannot be parsed is logged and replaced, unlike an unknown letter, which
        // rejects the whole flags string.
        timeout = 60;
      }
      i = j;
      continue;
    }
    if (c == '(') {
      // The name never takes in the last character of the flags.
      int j = i + 1;
      while (j < len - 1 && flags[j] != ')')
        j++;
      GString name = flags.substring(i + 1, j);
      if (!name.isEmpty()) {
        // The capital must be looked at before the name is lowered: "(U1)" makes the first user
        // button the default, "(u1)" does not. Empty parentheses add no button.
        const bool userDefault = name[0] == 'U';
        name.toLowerCase();
        if (name == "u1")
          addButton(Resolve(userText1), ANSWER_USER1, userDefault, false);
        else if (name == "u2")
          addButton(Resolve(userText2), ANSWER_USER2, userDefault, false);
        else if (name == "u3")
          addButton(Resolve(userText3), ANSWER_USER3, userDefault, false);
        else
          gthrow_(GIllegalArgumentException());
      }
      i = j + 1;
      continue;
    }
    const ButtonLetter* letter = nullptr;
    for (const ButtonLetter& b : ButtonLetters)
      if (b.letter == lower)
        letter = &b;
    if (letter == nullptr)
      gthrow_(GIllegalArgumentException());
    const bool all = letter->allTextKey != nullptr && i + 1 < len && flags[i + 1] == '!';
    addButton(Resolve(all ? letter->allTextKey : letter->textKey), all ? letter->allAnswer : letter->answer, upper,
              lower == 'c');
    i += all ? 2 : 1;
  }
}

// ---- The dialog ----

void GMessageBox::buildDialog(const GString& message, bool monospace)
{
  // Buttons share one width, that of the longest text but at least 12. The dialog is as wide as
  // the message or the button row needs: two buttons of 12 need 14 * 2 + 6 = 34, a message of 10
  // characters 27, so the width is 34 and the text gets 34 - 16 = 18.
  int w = 12;
  for (int i = 0; i < buttonCount; i++)
    w = std::max(w, CharCount(buttonTexts.get(i)));
  int t = std::min(50, CharCount(message));
  const int fromText = t + 17;
  const int fromButtons = (w + 2) * buttonCount + 6;
  int width = fromText;
  if (fromButtons >= fromText) {
    width = fromButtons;
    t = fromButtons - 16;
  }

  // The box passes itself as the message handler and takes over the dialog, which its destructor
  // deletes.
  dialog = GProgram::GetProgram().makeDialog(GString::Empty, this).release();
  GDialogPanel& panel = dialog->getTopLevelPanel();
  panel.setTitleText(title);
  // Without an escape button, as in "yn", the user has to pick a button, so the system menu's
  // Close is switched off.
  if (escapeButton < 0)
    SetCloseEnabled(*dialog, false);

  // The message goes in as it stands, after the component exists, so that
  // neither the component reader nor a text key can change it.
  GWindow& txt = panel.addComponent("statictext(id=Txt text=\"\" nohotkey top left wordwrap)");
  if (monospace)
    txt.setFontNameSize(MonospaceFont);
  if (GStaticText* st = dynamic_cast<GStaticText*>(&txt))
    st->setLiteralText(message);
  else
    txt.setText(message);

  GArray<GString> lines;
  {
    // The graphics is made after the font has been set, so that a monospace message is wrapped
    // with the font it is shown in.
    GGraphics g(txt);
    const int cw = panel.getCharWidth();
    (void)g.getWordWrappedText(message, (t - 1) * cw - 1, lines);
    // Long messages widen the box in steps of 10 and are wrapped again: above 6 lines until the
    // text width reaches 60, above 10 lines until it reaches 80. A text 50 wide with 12 lines may
    // thus go to 60, 70 and 80, while one with 8 lines stops at 60.
    while ((lines.getCount() > 6 && t < 60) || (lines.getCount() > 10 && t < 80)) {
      t += 10;
      width += 10;
      lines.removeAll();
      (void)g.getWordWrappedText(message, (t - 1) * cw - 1, lines);
    }
  }
  lineCount = lines.getCount();
  const GComponentSize rows = panel.convertToCharDimension(0, txt.getFontHeight() * lineCount);
  double h = 2.9 + rows.height;
  // A short message must still leave room for the icon, hence the larger minimum when there is
  // one.
  h = std::max(h, iconName.isEmpty() ? 3.5 : 4.0);
  buttonWidth = w;
  textWidth = t;
  dialogWidth = width;
  dialogHeight = h;
  panel.setDialogSize(width, h);
  panel.setComponentSize("Txt", t + 6, h - 2.5);
  panel.setComponentPos("Txt", 11, 1.7);

  if (!iconName.isEmpty()) {
    (void)panel.addComponent(GString("staticicon(xpos=3 ypos=%s width=7 height=2.2 icon=%s)",
                                     GVArgs(Real(lineCount <= 3 ? 1.3 : 1.7)).add(iconName)));
    panel.setIcon(iconName);
  } else {
    panel.setIcon("ICON_LOGO");
  }

  // Centres the button row, whose last gap of 2 does not count. Two buttons of 12 in a width of 34
  // take 26, so the first stands at 17 - 13 + 1 = 5 and the second at 19.
  double x = width * 0.5 - static_cast<int>(((w + 2) * buttonCount - 2) / 2) + 1.0;
  for (int i = 0; i < buttonCount; i++) {
    GWindow& button = panel.addComponent(GString("pushbutton(id=\"%s\" xpos=%s ypos=%s height=1.3 width=%d %s %s)",
                                                 GVArgs(Quoted(buttonIDs.get(i)))
                                                     .add(Real(x))
                                                     .add(Real(h - 0.6))
                                                     .add(w)
                                                     .add(i == defaultButton ? "default" : "")
                                                     .add(i == escapeButton ? "escape" : "")));
    x += w + 2;
    // Set directly on the window, so the visible text needs no quoting in the component text; only
    // the ID does.
    button.setText(buttonTexts.get(i));
    button.setUserData(new GInteger(i), true);
  }
}

// ---- Running the box ----

GMessageBox::Answer GMessageBox::show(GWindow* owner)
{
  return answerOf(dialog->execute(owner));
}

GMessageBox::Answer GMessageBox::answerOf(const GString& arg) const
{
  if (arg == TimeoutArgument)
    return ANSWER_TIMEOUT;
  for (int i = 0; i < buttonCount; i++)
    if (buttonIDs.get(i) == arg)
      return getButtonAnswer(i);
  // A dismissal that names no button, such as the end of the program's
  // loop, answers as Esc would; without an escape button it takes Cancel
  // or No, and Enter only when that is no Yes: nobody said yes.
  if (escapeButton >= 0)
    return getButtonAnswer(escapeButton);
  for (Answer refusal : {ANSWER_CANCEL, ANSWER_NO})
    for (int i = 0; i < buttonCount; i++)
      if (getButtonAnswer(i) == refusal)
        return refusal;
  if (defaultButton >= 0) {
    const Answer enter = getButtonAnswer(defaultButton);
    if (enter != ANSWER_YES && enter != ANSWER_YESTOALL)
      return enter;
  }
  // Reached, for example, when a box with a lone Yes button ends without an answer; the caller
  // gets Cancel although no such button exists.
  return ANSWER_CANCEL;
}

bool GMessageBox::handleDialogMessage(GDialogMessage& msg)
{
  GDialogPanel& panel = msg.getDialog();
  switch (msg.getID()) {
  // The countdown starts here and not in the constructor, so the time between building and showing
  // the box does not count.
  case GM_INITDIALOG:
    if (defaultButton >= 0) {
      const GString& id = buttonIDs.get(defaultButton);
      (void)panel.setComponentFocus(id);
      // The frame puts the focus on its first component once the panels
      // are ready; the request comes after that.
      if (GPushButton* b = dynamic_cast<GPushButton*>(&panel.getComponentByID(id)))
        b->postMessage(GWindow::GM_REQUEST_FOCUS);
    }
    if (timeout > 0)
      panel.startTimer(TimerName, 1000);
    if (beep)
      GSystem::Beep(400, 50);
    openedAt = GSystem::CurrentTimeMillis();
    return true;
  case GM_TIMER:
    if (msg.getParam1String() == TimerName) {
      // Remaining time comes from the clock, not from counting ticks, so late ticks do not
      // lengthen it. With 5 seconds, a tick after 4.9 counts 4 elapsed and waits; the next one
      // dismisses. The subtraction is signed, because a tick after 7 seconds must give -2 and not
      // a huge unsigned number.
      const unsigned long long elapsed = (GSystem::CurrentTimeMillis() - openedAt) / 1000;
      if (static_cast<long long>(timeout) - static_cast<long long>(elapsed) <= 0)
        panel.dismiss(TimeoutArgument);
    }
    return true;
  case GM_COMMAND:
    // The argument passed on here is what execute() returns to show(), where answerOf() looks it
    // up among the button IDs.
    panel.dismiss(msg.getParam1String());
    return true;
  case GM_DISMISSDIALOG:
    // Same condition as at the start: a box without a time-out has no timer to stop.
    if (timeout > 0)
      panel.stopTimer(TimerName);
    return true;
  default:
    return false;
  }
}
