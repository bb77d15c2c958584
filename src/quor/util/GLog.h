#ifndef GLOG_H
#define GLOG_H

#include <typeinfo>

#include "quor/primitives/GString.h"

// The diagnostic log: a tab-separated file, one record per call, opened on the
// first record after the program object has handed over the log-file option.
// Call sites test Filter(level) before they build any text.
class GLog
{
public:
  enum Level : unsigned char {
    LOGGING_OFF = 0,  // "OFF": every record
    DEBUG = 1,        // "DEBUG": levels 1 to 3
    TEST = 2,         // "TEST": levels 2 and 3
    PROD = 3,         // "PROD": level 3 only
    LOGGING_MAX = 4   // "MAX": nothing
  };

  // Where the log file goes: the program object resolves the option (switch,
  // environment variable, default) and hands one of these to the log.
  class FileOption
  {
  public:
    virtual ~FileOption() {}
    virtual GString resolveFileName() = 0;
  };

  static bool Filter(int level);
  static int GetFilterLevel();
  static void SetFilterLevel(int level);
  // The first of "OFF", "DEBUG", "TEST", "PROD", "MAX" that the text begins
  // with, ignoring case; anything else is PROD.
  static int ParseFilterLevel(const char* text);

  static GString GetLogFileName();
  static GString GetModuleName(const char* sourcePath);
  // The type's name as written in the source, without "class " or "struct ".
  static GString GetTypeName(const std::type_info& type);

  // Takes ownership; the log deletes it after its one open attempt.
  static void SetFileOption(FileOption* option);
  static void OpenLogFile();

  static void Log(const std::type_info* type, const void* obj, const char* sourcePath, int line, const char* method,
                  const GString& message);
  static void Log(const std::type_info* type, const void* obj, const char* sourcePath, int line, const char* method,
                  const char* message = nullptr);
};

// A trace from inside a member function, tested against the filter first.
#define GTRACE_(level, message)                                                            \
  do {                                                                                     \
    if (GLog::Filter(level))                                                               \
      GLog::Log(&typeid(*this), this, __FILE__, __LINE__, __PRETTY_FUNCTION__, (message)); \
  } while (0)

// The same from static code.
#define GSTATIC_TRACE_(level, message)                                                 \
  do {                                                                                 \
    if (GLog::Filter(level))                                                           \
      GLog::Log(nullptr, nullptr, __FILE__, __LINE__, __PRETTY_FUNCTION__, (message)); \
  } while (0)

#endif
