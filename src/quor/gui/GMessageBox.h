#ifndef GMESSAGEBOX_H
#define GMESSAGEBOX_H

#include "quor/gui/GDialogMessageHandler.h"
#include "quor/primitives/GInteger.h"
#include "quor/primitives/GString.h"
#include "quor/util/GArray.h"

class GDialogFrame;
class GWindow;

// The library's message box: a modal dialog with an optional icon, a message
// wrapped at words and a row of answer buttons described by letters such as
// "Yy!nc". The box writes its components as component text at run time and
// returns the answer of the button that was pressed.
class GMessageBox : public GDialogMessageHandler
{
public:
  // Chooses the title and the icon, nothing else.
  enum Type : unsigned char {
    TYPE_NONE = 0,
    TYPE_LOGO = 1,
    TYPE_QUESTION = 2,
    TYPE_ERROR = 3,
    TYPE_WARNING = 4,
    TYPE_INFO = 5,
    TYPE_CRITICAL = 6
  };
  enum Answer : unsigned char {
    ANSWER_ABORT = 1,
    ANSWER_RETRY = 2,
    ANSWER_IGNORE = 3,
    ANSWER_YES = 4,
    ANSWER_YESTOALL = 5,
    ANSWER_NO = 6,
    ANSWER_CANCEL = 7,
    ANSWER_OK = 8,
    ANSWER_SKIP = 9,
    ANSWER_SKIPALL = 10,
    ANSWER_TIMEOUT = 11,
    ANSWER_HELP = 12,
    ANSWER_FAIL = 13,
    ANSWER_USER1 = 14,
    ANSWER_USER2 = 15,
    ANSWER_USER3 = 16
  };

  // The dismiss argument of a box whose time ran out.
  static const GString TimeoutArgument;
  static const GString TimerName;
  // The font of the message with the monospace flag.
  static const GString MonospaceFont;

private:
  GString title;
  GString iconName;
  int buttonCount = 0;
  int defaultButton = -1;
  int escapeButton = -1;
  GArray<GString> buttonTexts;
  GArray<GInteger> answers;
  GArray<GString> buttonIDs;
  int timeout = 0;
  bool beep = false;
  GDialogFrame* dialog = nullptr;
  unsigned long long openedAt = 0;
  // The layout figures, in dialog character units, kept for inspection.
  int buttonWidth = 0;
  int textWidth = 0;
  int dialogWidth = 0;
  double dialogHeight = 0;
  int lineCount = 0;

public:
  // Parses the button letters and builds the dialog, not yet shown. An empty
  // title takes the type's, empty flags mean "O". Throws
  // GIllegalArgumentException for flags it cannot read.
  GMessageBox(Type type, const GString& message, const GString& title = GString::Empty,
              const GString& flags = GString::Empty, bool monospace = false, const GString& userText1 = GString::Empty,
              const GString& userText2 = GString::Empty, const GString& userText3 = GString::Empty);
  virtual bool handleDialogMessage(GDialogMessage& msg) override;
  virtual ~GMessageBox() override;
  GMessageBox(const GMessageBox&) = delete;
  GMessageBox& operator=(const GMessageBox&) = delete;

  // Runs the box modally over owner (may be null) and answers the pressed
  // button's answer, ANSWER_TIMEOUT when the time ran out.
  Answer show(GWindow* owner);

  const GString& getTitle() const { return title; }
  const GString& getIconName() const { return iconName; }
  int getButtonCount() const { return buttonCount; }
  const GString& getButtonText(int index) const { return buttonTexts.get(index); }
  Answer getButtonAnswer(int index) const { return static_cast<Answer>(answers.get(index).intValue()); }
  int getDefaultButton() const { return defaultButton; }
  int getEscapeButton() const { return escapeButton; }
  int getTimeout() const { return timeout; }
  bool isBeep() const { return beep; }
  GDialogFrame& getDialog() const { return *dialog; }
  int getDialogWidth() const { return dialogWidth; }
  double getDialogHeight() const { return dialogHeight; }
  int getTextWidth() const { return textWidth; }
  int getLineCount() const { return lineCount; }

private:
  void parseFlags(const GString& flags, const GString& userText1, const GString& userText2, const GString& userText3);
  void addButton(const GString& text, Answer answer, bool isDefault, bool isEscape);
  void buildDialog(const GString& message, bool monospace);
  Answer answerOf(const GString& dismissArgument) const;
};

#endif
