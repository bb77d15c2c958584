#ifndef GUSERMESSAGE_H
#define GUSERMESSAGE_H

#include "quor/primitives/GString.h"

// The library's own message between parts of the program, and from threads
// to windows. By convention the first parameter names the message
// ("WORKER_THREAD_HAS_FINISHED") and handlers compare getParam1String with it.
class GUserMessage : public GObject
{
private:
  GObject* param1;
  GObject* param2;
  GObject* userData;
  GString* ownedParam1String = nullptr;
  GString* ownedParam2String = nullptr;
  bool autoDeleteParam1 = false;
  bool autoDeleteParam2 = false;
  bool autoDeleteUserData = false;

public:
  GUserMessage(GObject* param1, GObject* param2 = nullptr, GObject* userData = nullptr);
  GUserMessage(const GString& param1, GObject* param2 = nullptr, GObject* userData = nullptr);
  GUserMessage(const GString& param1, const GString& param2, GObject* userData = nullptr);
  GUserMessage(const char* param1, GObject* param2 = nullptr, GObject* userData = nullptr)
      : GUserMessage(GString(param1), param2, userData)
  {}
  virtual ~GUserMessage() override;
  GUserMessage(const GUserMessage&) = delete;
  GUserMessage& operator=(const GUserMessage&) = delete;

  GObject* getParam1() const { return param1; }
  GObject* getParam2() const { return param2; }
  GObject* getUserData() const { return userData; }
  void setAutoDeleteParam1(bool flag) { autoDeleteParam1 = flag; }
  void setAutoDeleteParam2(bool flag) { autoDeleteParam2 = flag; }
  void setAutoDeleteUserData(bool flag) { autoDeleteUserData = flag; }

  // The owned string copy, else the parameter object's text form, else def.
  GString getParam1String(const GString& def = GString::Empty) const;
  GString getParam2String(const GString& def = GString::Empty) const;
  // Parameter 2 as an integer, "0x" meaning hexadecimal; throws
  // GNumberFormatException when it is no number.
  int getParam2Int(int def = 0) const;
  bool getParam2Bool(bool def = false) const;

  // "GWindow::GM_USERMESSAGE(param1='%s', param2='%s')", each parameter cut
  // to 32 characters and "..." when longer.
  virtual GString toString() const override;

  // A parameter text as the text forms show it.
  static GString CutForDisplay(const GString& text);
};

#endif
