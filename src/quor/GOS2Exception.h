#ifndef GOS2EXCEPTION_H
#define GOS2EXCEPTION_H

#include "os2.h"
#include "quor/primitives/GString.h"
#include "quor/util/GLog.h"

// Turns processor faults into orderly failures: a protected stretch
// registers a Handler on its stack with a recovery point; a handled fault in
// that thread saves the system's report and register context into the
// handler and resumes at the recovery point, where the crash report goes to
// the log and a GException is thrown.
class GOS2Exception
{
public:
  // Built only on the stack, and never copied: the system holds the address
  // of its registration record, which must be its first field.
  class Handler
  {
  private:
    EXCEPTIONREGISTRATIONRECORD registration;
    LXJMPBUF recoveryPoint;
    bool logInfo;
    bool registered;
    EXCEPTIONREPORTRECORD report;
    CONTEXTRECORD context;

    friend class GOS2Exception;

  public:
    explicit Handler(bool logInfo);
    ~Handler();
    Handler(const Handler&) = delete;
    Handler& operator=(const Handler&) = delete;

    void unregister();
    GString getExceptionInfo() const;

    LXJMPBUF& getRecoveryPoint() { return recoveryPoint; }
    bool isLogInfo() const { return logInfo; }
    bool isRegistered() const { return registered; }
    const EXCEPTIONREPORTRECORD& getReport() const { return report; }
    const CONTEXTRECORD& getContext() const { return context; }
  };

  GOS2Exception() = delete;

  // The routine of every registration record.
  static ULONG HandlerRoutine(PEXCEPTIONREPORTRECORD report, PEXCEPTIONREGISTRATIONRECORD registration,
                              PCONTEXTRECORD context, PVOID dispatcherContext);

  static GString GetMemoryAttributesText(ULONG_PTR address);

  // For tests and diagnostics: handlers now registered in all threads.
  static int GetRegisteredHandlerCount();

  // Steps 1 to 5 of the recovery protocol around body: true when a trap
  // ended the body, after the crash report has been logged with the place's
  // source position and method text. The caller then throws its message.
  template <class Body>
  static bool RunProtected(Body&& body, const char* sourcePath, int line, const char* method)
  {
    Handler handler(true);
    if (LxSetJmp(handler.getRecoveryPoint()) == 0) {
      body();
      return false;
    }
    handler.unregister();
    if (handler.isLogInfo())
      GLog::Log(nullptr, nullptr, sourcePath, line, method, handler.getExceptionInfo());
    return true;
  }
};

#endif
