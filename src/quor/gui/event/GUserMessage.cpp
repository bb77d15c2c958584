/*
 * Carries two parameters and user data between parts of the program and renders the parameters as
 * text, numbers or flags. String parameters are copied to the heap and belong to the message,
 * while objects stay the caller's unless an auto-delete flag is set. The typed getters build on
 * the string getters, so they accept a string and an object alike.
 */
#include "quor/gui/event/GUserMessage.h"

#include <string_view>

#include "os2/utf8.h"

#include "quor/primitives/GBoolean.h"
#include "quor/primitives/GInteger.h"
#include "quor/primitives/GVArgs.h"

GUserMessage::GUserMessage(GObject* param1, GObject* param2, GObject* userData)
    : param1(param1), param2(param2), userData(userData)
{}

GUserMessage::GUserMessage(const GString& param1, GObject* param2, GObject* userData)
    : param1(nullptr), param2(param2), userData(userData), ownedParam1String(new GString(param1))
{
  // Set here because param1 is declared before ownedParam1String and is therefore initialized
  // first, when the copy does not exist yet.
  this->param1 = ownedParam1String;
}

GUserMessage::GUserMessage(const GString& param1, const GString& param2, GObject* userData)
    : param1(nullptr), param2(nullptr), userData(userData), ownedParam1String(new GString(param1)),
      ownedParam2String(new GString(param2))
{
  this->param1 = ownedParam1String;
  this->param2 = ownedParam2String;
}

GUserMessage::~GUserMessage()
{
  // The comparison keeps a string copy from being deleted twice when the flag is set on it. An
  // object used in two places may have the flag set for only one.
  if (autoDeleteParam1 && param1 != ownedParam1String)
    delete param1;
  if (autoDeleteParam2 && param2 != ownedParam2String)
    delete param2;
  if (autoDeleteUserData)
    delete userData;
  delete ownedParam1String;
  delete ownedParam2String;
}

GString GUserMessage::getParam1String(const GString& def) const
{
  if (ownedParam1String != nullptr)
    return *ownedParam1String;
  return param1 != nullptr ? param1->toString() : def;
}

GString GUserMessage::getParam2String(const GString& def) const
{
  if (ownedParam2String != nullptr)
    return *ownedParam2String;
  return param2 != nullptr ? param2->toString() : def;
}

int GUserMessage::getParam2Int(int def) const
{
  // The default travels as text and is parsed back, so it serves only when parameter 2 is null;
  // text that is no number does not fall back to it.
  return GInteger::ParseInt(getParam2String(GInteger::ToString(def)), 0);
}

bool GUserMessage::getParam2Bool(bool def) const
{
  // Here the default goes to the parser itself instead of being turned into text first.
  return GBoolean::ParseBoolean(getParam2String(GString::Empty), def);
}

GString GUserMessage::CutForDisplay(const GString& text)
{
  const int max = 32;
  if (text.length() <= max)
    return text;
  // Never cut inside a character: keep the whole characters that fit.
  const std::string_view bytes(text.cstring(), static_cast<size_t>(text.length()));
  // The end of the last whole character within 32 bytes. With 31 ASCII bytes and then a two-byte
  // character, the position jumps to 33 and the cut stays at 31.
  size_t end = 0;
  for (size_t i = 0; i < bytes.size();) {
    (void)os2::utf8::Next(bytes, i);
    if (i > static_cast<size_t>(max))
      break;
    end = i;
  }
  return text.substring(0, static_cast<int>(end)) + "...";
}

GString GUserMessage::toString() const
{
  return GString("GWindow::GM_USERMESSAGE(param1='%s', param2='%s')",
                 GVArgs(CutForDisplay(getParam1String())).add(CutForDisplay(getParam2String())));
}
