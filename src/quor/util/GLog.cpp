// The diagnostic log.
//
//   1. Process-wide state and its lock
//   2. Filter and small helpers
//   3. The method text: class and method columns
//   4. Opening the file
//   5. Writing a record

#include "quor/util/GLog.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "os2.h"
#include "quor/GThread.h"
#include "quor/primitives/GCharacter.h"
#include "quor/primitives/GVArgs.h"
#include "quor/sys/GSystem.h"
#include "quor/util/GCriticalSection.h"
#include "quor/util/GTimeStamp.h"

// 1. Process-wide state and its lock ---------------------------------------

namespace {

// Constant-initialised, so records made by static initialisers of any unit
// are already filtered at PROD.
std::atomic<int> FilterLevel{GLog::PROD};

struct LogState {
  GObject lock;
  GString fileName;
  GLog::FileOption* option = nullptr;
  HFILE file = 0;
  bool fileOpen = false;
  bool openAttempted = false;
  bool openInProgress = false;
  bool headerWritten = false;
  unsigned int index = 0;
};

// Never destroyed: static objects of other units may log while they are
// destroyed at exit, and the file stays open until the process ends.
LogState& State()
{
  static LogState* state = new LogState();
  return *state;
}

// The log's monitor. Entering and leaving it is not traced: the trace would
// be a record of its own for every record written.
class LogLock
{
public:
  LogLock()
  {
    GSemaphoreTraceGuard noTrace;
    State().lock.enterMonitor();
  }
  ~LogLock()
  {
    GSemaphoreTraceGuard noTrace;
    State().lock.exitMonitor();
  }
  LogLock(const LogLock&) = delete;
  LogLock& operator=(const LogLock&) = delete;
};

// Records made while a record is being made on the same thread: the open
// writes the platform record from inside the first one. A deeper nesting can
// only be a trace inside the log's own helpers and would never end.
thread_local int LogDepth = 0;
const int MaxLogDepth = 4;

class LogDepthScope
{
public:
  LogDepthScope() { ++LogDepth; }
  ~LogDepthScope() { --LogDepth; }
  LogDepthScope(const LogDepthScope&) = delete;
  LogDepthScope& operator=(const LogDepthScope&) = delete;
};

const char HeaderLine[] = "Index\tDate\tTime\tTID\tModule\tLine\tObject\tClass\tMethod\tMessage\n";

// Writes all of the text; one call unless the system writes less.
bool WriteAll(HFILE file, const char* text, ULONG length)
{
  while (length > 0) {
    ULONG written = 0;
    APIRET rc = DosWrite(file, text, length, &written);
    if (rc != NO_ERROR || written == 0)
      return false;
    text += written;
    length -= written;
  }
  return true;
}

}  // namespace

// 2. Filter and small helpers ----------------------------------------------

bool GLog::Filter(int level)
{
  int filter = FilterLevel.load(std::memory_order_relaxed);
  return filter <= level && filter < LOGGING_MAX;
}

int GLog::GetFilterLevel()
{
  return FilterLevel.load(std::memory_order_relaxed);
}

void GLog::SetFilterLevel(int level)
{
  if (level < LOGGING_OFF)
    level = LOGGING_OFF;
  else if (level > LOGGING_MAX)
    level = LOGGING_MAX;
  FilterLevel.store(level, std::memory_order_relaxed);
}

int GLog::ParseFilterLevel(const char* text)
{
  static const struct {
    const char* name;
    int level;
  } names[] = {{"OFF", LOGGING_OFF}, {"DEBUG", DEBUG}, {"TEST", TEST}, {"PROD", PROD}, {"MAX", LOGGING_MAX}};
  if (text == nullptr)
    return PROD;
  GString value(text);
  for (const auto& entry : names) {
    if (value.beginsWith(entry.name, true))
      return entry.level;
  }
  return PROD;
}

GString GLog::GetLogFileName()
{
  LogLock lock;
  return State().fileName;
}

GString GLog::GetModuleName(const char* sourcePath)
{
  if (sourcePath == nullptr)
    return GString();
  int length = static_cast<int>(std::strlen(sourcePath));
  int last = -1;
  for (int i = 0; i < length; i++) {
    if (sourcePath[i] == '\\' || sourcePath[i] == '/')
      last = i;
  }
  if (last < 0 || last == length - 1)
    return GString(sourcePath);
  return GString(sourcePath + last + 1);
}

// 3. The method text: class and method columns ------------------------------

namespace {

bool IsNameChar(char c)
{
  return GCharacter::IsLetter(c) || GCharacter::IsDigit(c) || c == '_';
}

// Whether the keyword "operator" starts at i as a word of its own.
bool IsOperatorAt(const char* text, int length, int i)
{
  static const int keywordLength = 8;
  if (i + keywordLength > length || std::strncmp(text + i, "operator", keywordLength) != 0)
    return false;
  if (i > 0 && IsNameChar(text[i - 1]))
    return false;
  return i + keywordLength == length || !IsNameChar(text[i + keywordLength]);
}

// The compilers write unnamed scopes with a blank and parentheses, which
// would otherwise read as a parameter list or a return type.
int UnnamedScopeLength(const char* text, int length, int i)
{
  static const char* const scopes[] = {"(anonymous namespace)", "(anonymous class)", "(anonymous struct)",
                                       "(anonymous union)"};
  for (const char* scope : scopes) {
    int n = static_cast<int>(std::strlen(scope));
    if (i + n <= length && std::strncmp(text + i, scope, n) == 0)
      return n;
  }
  return 0;
}

// The length of the operator's symbol that follows "operator" at i, such as
// "()", "<<=" or "[]"; 0 for a named one (new, delete, conversions).
int OperatorSymbolLength(const char* text, int length, int i)
{
  int j = i;
  while (j < length && text[j] == ' ')
    j++;
  if (j + 1 < length && ((text[j] == '(' && text[j + 1] == ')') || (text[j] == '[' && text[j + 1] == ']')))
    return j + 2 - i;
  int k = j;
  while (k < length && std::strchr("+-*/%^&|~!=<>,", text[k]) != nullptr)
    k++;
  return k > j ? k - i : 0;
}

// Splits a method text into its class and method columns. The compilers'
// signature texts may carry a return type, "static" or "virtual", template
// arguments and types with "::" in the parameters; only the qualified name
// in front of the parameter list counts, without template argument lists.
// "GProgram::GProgram(bool, bool, bool)" gives GProgram and GProgram(), and
// "void GFile::List::fill()" gives GFile::List and fill().
void SplitMethodText(const char* text, GString& className, GString& methodName)
{
  className.clear();
  methodName.clear();
  if (text == nullptr)
    return;
  const int length = static_cast<int>(std::strlen(text));

  // The qualified name runs from the last blank outside angle brackets to the
  // parameter list, and its template arguments are left out.
  GString name(length);
  int angles = 0;
  int operatorStart = -1;  // in name
  for (int i = 0; i < length; i++) {
    char c = text[i];
    if (operatorStart < 0 && IsOperatorAt(text, length, i)) {
      // A named operator ("operator new", a conversion) goes on to the
      // parameter list like any name; a symbol is taken whole here, so that
      // "()" and "<" are not read as parameters or template arguments.
      int symbol = OperatorSymbolLength(text, length, i + 8);
      if (angles == 0) {
        operatorStart = name.length();
        name.append(text + i, 8 + symbol);
      }
      i += 8 + symbol - 1;
      continue;
    }
    int scope = UnnamedScopeLength(text, length, i);
    if (scope > 0) {
      if (angles == 0)
        name.append(text + i, scope);
      i += scope - 1;
      continue;
    }
    if (c == '(' && angles == 0)
      break;
    if (c == '<') {
      angles++;
      continue;
    }
    if (c == '>' && angles > 0) {
      angles--;
      continue;
    }
    if (angles > 0)
      continue;
    if ((c == ' ' || c == '*' || c == '&') && operatorStart < 0) {
      // Everything so far was a return type or a specifier; names hold no
      // blanks, and one compiler writes "const char *GFoo::name()".
      name.clear();
      continue;
    }
    name += c;
  }
  // A conversion operator's type may end in blanks before the parameters.
  while (!name.isEmpty() && name.lastChar() == ' ')
    name.removeLastChar();

  // The class is everything before the last "::" that precedes an operator.
  int end = operatorStart >= 0 ? operatorStart : name.length();
  int separator = -1;
  for (int i = 0; i + 1 < end; i++) {
    if (name.charAt(i) == ':' && name.charAt(i + 1) == ':')
      separator = i;
  }
  if (separator > 0) {
    className = name.substring(0, separator);
    methodName = name.substring(separator + 2);
  } else {
    methodName = (separator == 0) ? name.substring(2) : name;
  }
  methodName += "()";
}

GString TypeName(const std::type_info& type)
{
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  GString name((status == 0 && demangled != nullptr) ? demangled : type.name());
  std::free(demangled);
  // Some compilers name types "class X" or "struct X".
  if (name.beginsWith("class "))
    name.remove(0, 6);
  else if (name.beginsWith("struct "))
    name.remove(0, 7);
  return name;
}

}  // namespace

GString GLog::GetTypeName(const std::type_info& type)
{
  return TypeName(type);
}

// 4. Opening the file --------------------------------------------------------

void GLog::SetFileOption(FileOption* option)
{
  LogLock lock;
  LogState& state = State();
  if (state.openAttempted) {
    // The one attempt has been made; the log never opens a second file.
    delete option;
    return;
  }
  if (state.option != option)
    delete state.option;
  state.option = option;
}

void GLog::OpenLogFile()
{
  LogLock lock;
  LogState& state = State();
  if (state.openAttempted || state.option == nullptr)
    return;
  // Resolving the name may log, which calls back here on this thread.
  if (state.openInProgress)
    return;
  state.openInProgress = true;

  GString name;
  try {
    name = state.option->resolveFileName();
  } catch (...) {
    name.clear();
  }

  if (!name.isEmpty()) {
    // Private to the user, and never through a symbolic link put in its
    // place: the log may hold the environment and command lines of the run.
    HFILE file = 0;
    ULONG action = 0;
    APIRET rc = DosOpen(
        name.cstring(), &file, &action, 0, FILE_NORMAL, OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_REPLACE_IF_EXISTS,
        OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYNONE | OPEN_FLAGS_NOINHERIT | OPEN_FLAGS_LX_PRIVATE, nullptr);
    if (rc == NO_ERROR) {
      state.file = file;
      state.fileOpen = true;
    }
  }

  delete state.option;
  state.option = nullptr;
  state.openInProgress = false;
  state.fileName = name;
  state.openAttempted = true;

  if (state.fileOpen && Filter(PROD)) {
    GString platform;
    try {
      platform = GSystem::GetPlatformName();
    } catch (...) {
      platform.clear();
    }
    Log(nullptr, nullptr, __FILE__, __LINE__, "GLog::OpenLogFile()",
        GString("Operating System detected: '%s'", GVArgs(platform)));
  }
}

// 5. Writing a record --------------------------------------------------------

void GLog::Log(const std::type_info* type, const void* obj, const char* sourcePath, int line, const char* method,
               const char* message)
{
  Log(type, obj, sourcePath, line, method, GString(message != nullptr ? message : ""));
}

void GLog::Log(const std::type_info* type, const void* obj, const char* sourcePath, int line, const char* method,
               const GString& message)
{
  if (LogDepth >= MaxLogDepth)
    return;
  LogDepthScope depth;
  // A record that cannot be written is dropped: logging never disturbs the caller.
  try {
    {
      LogLock lock;
      LogState& state = State();
      if (!state.openAttempted)
        OpenLogFile();
      if (!state.fileOpen)
        return;
    }

    GTimeStamp now;
    int threadID = GThread::GetCurrentThreadID(true);
    GString module = GetModuleName(sourcePath);

    GString className;
    GString methodName;
    SplitMethodText(method, className, methodName);
    if (className.isEmpty())
      className = (type == nullptr) ? GString("{UnknownClass}") : TypeName(*type);

    GString object;
    if (obj == nullptr) {
      object = "{Static}";
    } else {
      // The low 32 bits identify an object well enough within one run.
      unsigned int address = static_cast<unsigned int>(reinterpret_cast<uintptr_t>(obj));
      object = GString("0x%08X", GVArgs().add(address));
    }

    GVArgs args;
    args.add(now.getYear()).add(now.getMonth()).add(now.getDay());
    args.add(now.getHours()).add(now.getMinutes()).add(now.getSeconds()).add(now.getMillis());
    args.add(static_cast<unsigned int>(threadID));
    args.add(module).add(line).add(object).add(className).add(methodName).add(message);
    GString tail("%04d.%02d.%02d\t%02d:%02d:%02d.%03d\t0x%08X\t%s\t%d\t%-10s\t%s\t%s\t%s\n", args);

    LogLock lock;
    LogState& state = State();
    if (!state.headerWritten) {
      if (!WriteAll(state.file, HeaderLine, sizeof(HeaderLine) - 1))
        return;
      state.headerWritten = true;
    }
    // The index is taken under the lock that writes, so the file holds the
    // records in the order of their indexes.
    state.index++;
    GString record("%d\t", GVArgs(static_cast<int>(state.index)));
    record += tail;
    // One write per record: the file is complete up to the last record even
    // after a crash.
    (void)WriteAll(state.file, record.cstring(), static_cast<ULONG>(record.length()));
  } catch (...) {}
}
