#ifndef GEXCEPTION_H
#define GEXCEPTION_H

#include <exception>
#include <utility>

#include "quor/primitives/GString.h"

// Root of the library's exception family. what() is the class name, ": " and
// the message; every throw writes one log record through logForGThrow.
class GException : public GObject, public std::exception
{
private:
  GString message;
  int errorCode;
  mutable GString whatText;

public:
  explicit GException(const char* message = "", int errorCode = 0);
  GException(const GException& src) = default;
  virtual ~GException() override;

  void setMessage(const char* text);
  GString getMessage() const;
  int getErrorCode() const { return errorCode; }

  virtual GString toString() const override;
  virtual const char* what() const noexcept override;

  void logForGThrow(const char* sourceFile, int line) const;

  // The dynamic class name, demangled, nested classes written with "::".
  GString getClassName() const;

  // An error of the program's input (a file, an archive, a script) that the
  // message explains by itself, as opposed to a fault of the program.
  virtual bool isExpected() const { return false; }

  // The text a user is shown for an exception that ended a job: the message
  // alone for an expected error, otherwise unexpectedFormat (holding one
  // "%s") around what().
  static GString UserText(const std::exception& e, const char* unexpectedFormat);
};

// The throw convention: log one record naming the throw site, then throw the
// exception unchanged.
template <class E>
[[noreturn]] inline void GThrow(E&& exc, const char* sourceFile, int line)
{
  exc.logForGThrow(sourceFile, line);
  throw std::forward<E>(exc);
}

#define gthrow_(exc) GThrow((exc), __FILE__, __LINE__)

#endif
