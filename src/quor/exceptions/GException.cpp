/*
 * Keeps an exception's message and derives its other texts from it: getClassName demangles the
 * dynamic type, toString joins that name to the message, and what() caches the joined text.
 * logForGThrow writes the record for gthrow_ before the throw, and UserText chooses between the
 * bare message and what().
 */
#include "quor/exceptions/GException.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "quor/primitives/GVArgs.h"
#include "quor/util/GLog.h"

GException::GException(const char* message, int errorCode) : errorCode(errorCode)
{
  setMessage(message);
}

GException::~GException() {}

void GException::setMessage(const char* text)
{
  // A null text is stored as the empty message.
  message = (text != nullptr) ? text : "";
}

GString GException::getMessage() const
{
  return message;
}

GString GException::getClassName() const
{
  const char* mangled = typeid(*this).name();
  int status = 0;
  // With a null buffer the demangler allocates the result by malloc, so it has to be released by
  // free. If it fails, the mangled name is used.
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  GString name((status == 0 && demangled != nullptr) ? demangled : mangled);
  std::free(demangled);
  return name;
}

GString GException::toString() const
{
  GString name = getClassName();
  // Some compilers name classes "class X" in their type information.
  if (name.beginsWith("class "))
    name.remove(0, 6);
  // The 2 stands for ": "; "GIOException" with the message "x" gives 12 + 2 + 1 = 15.
  GString text(name.length() + 2 + message.length());
  text += name;
  text += ": ";
  text += message;
  return text;
}

const char* GException::what() const noexcept
{
  try {
    if (whatText.isEmpty())
      whatText = toString();
    return whatText.cstring();
  } catch (...) {
    // what() must not throw; without memory there is no better text.
    return "GException";
  }
}

void GException::logForGThrow(const char* sourceFile, int line) const
{
  // Asked first, so that no text is built when the record would be dropped.
  if (!GLog::Filter(GLog::PROD))
    return;
  try {
    GString text = getClassName();
    if (sourceFile != nullptr) {
      text += " thrown at ";
      text += GLog::GetModuleName(sourceFile);
      text += "#";
      text += line;
    }
    text += ": ";
    if (message.isEmpty())
      text += "No further information.";
    else
      text += message;
    GLog::Log(&typeid(*this), this, __FILE__, __LINE__, "GException::logForGThrow(const char *, int) const", text);
  } catch (...) {
    // A throw site must throw what it meant to throw, not a failure of its log record.
  }
}

GString GException::UserText(const std::exception& e, const char* unexpectedFormat)
{
  // The cast gives null for an exception from outside this family, which then takes the unexpected
  // path.
  const auto* own = dynamic_cast<const GException*>(&e);
  if (own != nullptr && own->isExpected())
    return own->getMessage();
  return GString(unexpectedFormat, GVArgs(e.what()));
}
