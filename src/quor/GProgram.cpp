// The program object.
//
// Index:
//   1. Class-wide state and small helpers
//   2. Options
//   3. Construction and destruction
//   4. Accessors and the environment
//   5. The run
//   6. Settings and resources
//   7. Dialogs and the message loop

#include "quor/GProgram.h"

#include <exception>
#include <vector>

#include "quor/GOS2Exception.h"
#include "quor/exceptions/GExecuteDialogException.h"
#include "quor/exceptions/GIOException.h"
#include "quor/exceptions/GIllegalStateException.h"
#include "quor/exceptions/GNoSuchResourceException.h"
#include "quor/gui/GDialogToolkit.h"
#include "quor/primitives/GStringl.h"
#include "quor/primitives/GVArgs.h"
#include "quor/resource/GDialogResource.h"
#include "quor/resource/GRcCompiler.h"
#include "quor/resource/GRcTokenizer.h"
#include "quor/resource/GResourceTable.h"
#include "quor/resource/GTextResource.h"
#include "quor/sys/GSystem.h"
#include "quor/sys/QuorSys_OS2.h"
#include "quor/util/GCmdLineParameters.h"
#include "quor/util/GLog.h"
#include "quor/util/GSectionBag.h"
#include "quor/vfs/GFile.h"

// --- 1. Class-wide state and small helpers -------------------------------------------

GProgram* GProgram::Singleton = nullptr;
// Read while construct resolves the options, so it has to be set before the program object is
// built. While it is null, Parameter::getValue skips the switches and goes on to the variables and
// defaults.
GCmdLineParameters* GProgram::CmdLineParameters = nullptr;
// Not owned: neither the destructor nor SetDialogToolkit deletes it, and it stays installed when
// the program object goes.
GProgram::DialogToolkit* GProgram::Toolkit = nullptr;

namespace {

// The length of the buffer that the module's path is asked into.
const ULONG ModuleNameBufferLength = 256;

// The log-file option. Its name is resolved when the program object is built,
// from the switch, the variable and the default, and only handed out when the
// log opens: the log may open after the program object is gone, or after a
// trap has abandoned it, and must never reach back into it.
class LogFileOption : public GLog::FileOption
{
private:
  // Held by value, because this option can outlive the Parameter and the program object from which
  // the name was worked out.
  GString name;
  bool inStateDir;

public:
  LogFileOption(const GString& name, bool inStateDir) : name(name), inStateDir(inStateDir) {}
  virtual GString resolveFileName() override
  {
    // The state directory is made only when the log is about to open there.
    if (inStateDir) {
      // Called only for its effect of making the directory. The path it writes and its return code
      // are dropped, since name is already complete.
      std::vector<char> buffer(16384);
      (void)LxQueryUserDir(LXUD_STATE | LXUD_MAKE, buffer.data(), static_cast<ULONG>(buffer.size()));
    }
    return name;
  }
};

}  // namespace

// --- 2. Options ----------------------------------------------------------------------

GProgram::Parameter::Parameter(GProgram& program, const GString& envVarName, const GString& cmdLineSwitch,
                               const GString& defaultValue)
    : program(program), envVarName(envVarName), cmdLineSwitch(cmdLineSwitch), defaultValue(defaultValue)
{}

GProgram::Parameter::~Parameter() {}

// An empty text counts as not given at each stage, so a switch with an empty value falls through
// to the variable, and an empty variable to the default. With neither -logFilter nor its variable
// set, for instance, the result is "prod".
GString GProgram::Parameter::getValue(const GCmdLineParameters* params) const
{
  GString value;
  if (!cmdLineSwitch.isEmpty() && params != nullptr)
    value = params->getOptionValue(cmdLineSwitch, GString::Empty);
  if (value.isEmpty() && !envVarName.isEmpty())
    value = program.getEnvironmentVar(envVarName, GString::Empty);
  if (value.isEmpty())
    value = defaultValue;
  return value;
}

// The conversion is applied to whichever source won, the default included.
GString GProgram::Parameter::getPathValue(const GCmdLineParameters* params) const
{
  return GFile::FromUserPath(getValue(params));
}

// --- 3. Construction and destruction -------------------------------------------------

GProgram::GProgram(bool loadIniFile, bool loadResourceScript, bool loadLocaleScript) : GThread("MainThread", 0, nullptr)
{
  GTRACE_(GLog::DEBUG, GString("loadIniFile=%s, loadResourceScript=%s, loadLocaleScript=%s",
                               GVArgs(GString::ValueOf(loadIniFile))
                                   .add(GString::ValueOf(loadResourceScript))
                                   .add(GString::ValueOf(loadLocaleScript))));
  // This test stands before the try block on purpose: a second construction must throw without
  // running the cleanup below, which would unregister the first and still valid program object.
  if (Singleton != nullptr)
    gthrow_(GIllegalStateException("GProgram is a singleton that can be instantiated only once!"));
  // Set before construct so that code called during loading can already reach the object through
  // GetProgram or FindProgram.
  Singleton = this;
  try {
    construct(loadIniFile, loadResourceScript, loadLocaleScript);
  } catch (...) {
    // No destructor runs for an object whose constructor throws, so the
    // singleton and the shared registrations must not keep pointing here.
    delete iniProperties;
    iniProperties = nullptr;
    GLocaleData::SetShared(nullptr);
    SetProgramThread(nullptr);
    Singleton = nullptr;
    // Members with destructors, such as resourceTable, are released as the exception leaves. Only
    // iniProperties is a raw pointer and had to be freed by hand above.
    throw;
  }
}

// The order matters: the module paths give baseName, from which the option names and default files
// are formed. The log's file and filter are set before the settings and scripts load, so that
// messages from loading already follow them.
void GProgram::construct(bool loadIniFile, bool loadResourceScript, bool loadLocaleScript)
{
  SetProgramThread(this);
  // Shares the address of a member, so the registration has to be withdrawn before this object
  // goes away. The destructor, the constructor's catch block and ForgetAbandonedProgram each do
  // that.
  GLocaleData::SetShared(&localeData);
  setAnchorBlock(QuorSys_OS2::MainHAB, QuorSys_OS2::MainHMQ);
  queryModulePaths();

  // For a base name of "foo" the variable is foo_iniFile and the default file foo.ini. The
  // directory and the name are joined without a separator, so the directory text must already end
  // in one.
  Parameter iniFile(*this, GString("%s_iniFile", GVArgs(baseName)), "-iniFile",
                    GString("%s%s.ini", GVArgs(GSystem::GetUserApplicationDataDirectory()).add(baseName)));
  Parameter rcFile(*this, GString("%s_rcFile", GVArgs(baseName)), "-rcFile",
                   GString("%s%s.rc", GVArgs(programDirectory).add(baseName)));
  // With an empty default, a program that names no locale script gets an empty table from
  // loadResourceTable and keeps its main texts.
  Parameter rcFileLocale(*this, GString("%s_rcFileLocale", GVArgs(baseName)), "-rcFileLocale", GString::Empty);
  Parameter logFilter(*this, GString("%s_logFilter", GVArgs(baseName)), "-logFilter", "prod");
  // The log puts its default into the user's state directory, since the
  // program's own directory is seldom the user's to write.
  Parameter logFile(*this, GString("%s_logFile", GVArgs(baseName)), "-logFile",
                    GString("%s%s.log", GVArgs(GSystem::GetUserStateDirectory()).add(baseName)));
  GString logFileName = logFile.getPathValue(CmdLineParameters);
  // The state directory is made only if the resolved name equals the default. A name given by
  // switch or variable that differs from it gets no directory made.
  GLog::SetFileOption(new LogFileOption(logFileName, logFileName == logFile.getDefaultValue()));

  GLog::SetFilterLevel(GLog::ParseFilterLevel(logFilter.getValue(CmdLineParameters).cstring()));

  // Ties the object to the calling thread, so it must be constructed on the thread that is to be
  // the main one.
  setThreadID(GThread::GetCurrentThreadID());

  // A virtual call made during construction runs this class's loadIniProperties; an override in a
  // derived class is not reached from here.
  if (loadIniFile)
    iniProperties = loadIniProperties(iniFile);
  // getIniProperties and writeUserProfile dereference the pointer unchecked, so a bag must exist
  // even when no settings were asked for.
  if (iniProperties == nullptr)
    iniProperties = new GSectionBag(GString::Empty, true);

  if (loadResourceScript)
    resourceTable = loadResourceTable(rcFile, &rcFilePath);
  if (resourceTable.get() == nullptr)
    resourceTable = aptr<GResourceTable>(new GResourceTable());

  if (loadLocaleScript) {
    // This table lives only to the end of the block, so each text to be kept has to be taken out
    // of it first.
    aptr<GResourceTable> localeTable = loadResourceTable(rcFileLocale, &localeRcFilePath);
    GKeyBag<GTextResource>& mainTexts = resourceTable->getTextResources();
    GKeyBag<GTextResource>& localeTexts = localeTable->getTextResources();
    // Without this test, a run with no locale script would have every main text reported as not
    // overridden.
    if (localeTexts.getCount() > 0)
      checkLocaleTexts(mainTexts, localeTexts);
    // Goes from the last index down, so that removing an entry does not shift those still to come:
    // with three texts the indexes are 2, 1, 0.
    for (int i = localeTexts.getCount() - 1; i >= 0; i--) {
      GTextResource* text = &localeTexts.getIndexedItem(i);
      // The text must survive its removal, since it is handed to mainTexts next. When update
      // refuses it, it still belongs to this loop and is deleted here.
      localeTexts.removeAt(i, false);
      // A text the main script lacks is never shown: the program asks only
      // for the texts that it knows.
      if (!mainTexts.update(text->getIDString(), text, true))
        delete text;
    }
  }

  // The library's own dialogs, unless the program installed others first.
  if (Toolkit == nullptr)
    GDialogToolkit::Install();
}

// For a module C:\APPS\FOO.EXE the directory becomes C:\APPS\, the file name FOO.EXE and the base
// name foo. Any system error throws, which makes the construction fail.
void GProgram::queryModulePaths()
{
  PPIB pib = nullptr;
  APIRET rc = DosGetInfoBlocks(nullptr, &pib);
  if (rc != NO_ERROR || pib == nullptr)
    gthrow_(GIllegalStateException(GString("DosGetInfoBlocks() failed: %s", GVArgs(GSystem::GetApiRetString(rc)))));
  processID = pib->pib_ulpid;

  char buffer[ModuleNameBufferLength];
  // A path too long for the buffer makes the call fail and so ends in the exception below, not in
  // a shortened path.
  rc = DosQueryModuleName(pib->pib_hmte, sizeof(buffer), buffer);
  if (rc != NO_ERROR)
    gthrow_(GIllegalStateException(GString("DosQueryModuleName() failed: %s", GVArgs(GSystem::GetApiRetString(rc)))));
  modulePath = buffer;

  programDirectory = modulePath;
  GFile::CutFileName(programDirectory);
  GFile::AppendSlash(programDirectory);
  programFileName = GFile::GetFileName(modulePath);
  baseName = GFile::GetName(modulePath);
  // Lower case makes the option variables and default file names independent of how the module's
  // name is written on disk.
  baseName.toLowerCase();
}

// Members are destroyed after this body, so localeData is still alive while its shared
// registration is withdrawn. Clearing Singleton lets a later program object be built. The settings
// are not written from here; run does that once mainStart has returned.
GProgram::~GProgram()
{
  GTRACE_(GLog::DEBUG, nullptr);
  delete iniProperties;
  iniProperties = nullptr;
  GLocaleData::SetShared(nullptr);
  SetProgramThread(nullptr);
  Singleton = nullptr;
}

GProgram& GProgram::GetProgram()
{
  if (Singleton == nullptr)
    gthrow_(GIllegalStateException("GProgram not instantiated!"));
  return *Singleton;
}

// Only the pointer is kept, so the parameters must outlive their use here.
void GProgram::SetCmdLineParameters(GCmdLineParameters* params)
{
  CmdLineParameters = params;
}

// Frees nothing, the settings bag included. It only clears the shared pointers, which would
// otherwise lead into stack memory that gets reused. Without a program object it does nothing.
void GProgram::ForgetAbandonedProgram()
{
  if (Singleton == nullptr)
    return;
  GLocaleData::SetShared(nullptr);
  SetProgramThread(nullptr);
  Singleton = nullptr;
}

// A toolkit set before the program object is built keeps construct from installing the library's
// own. The one replaced is not deleted.
void GProgram::SetDialogToolkit(DialogToolkit* toolkit)
{
  Toolkit = toolkit;
}

// --- 4. Accessors and the environment ------------------------------------------------

GString GProgram::getEnvironmentVar(const GString& name, const GString& defaultValue) const
{
  GTRACE_(GLog::DEBUG, GString("name=\"%s\"", GVArgs(name)));
  // The default value plays no part for this name.
  if (name.equals("LIBPATH"))
    return GSystem::GetLibPath();
  return environment.getEnvironmentVar(name.cstring(), defaultValue.cstring());
}

void GProgram::setEnvironmentVar(const GString& nameAndValue)
{
  // Values may be secrets: only the name goes to the log.
  const int eq = nameAndValue.indexOf('=');
  // A text without an equals sign is taken as a bare name and logged whole.
  GTRACE_(GLog::DEBUG, GString("name=\"%s\"", GVArgs(eq < 0 ? nameAndValue : nameAndValue.substring(0, eq))));
  environment.setEnvironmentVar(nameAndValue);
}

// --- 5. The run ----------------------------------------------------------------------

GString GProgram::toString() const
{
  return modulePath;
}

bool GProgram::isRunning() const
{
  return true;
}

void GProgram::start()
{
  GTRACE_(GLog::DEBUG, nullptr);
  run();
}

bool GProgram::isAutoSaveColorOptions() const
{
  return true;
}
bool GProgram::isAutoSaveFontOptions() const
{
  return true;
}
bool GProgram::isAutoSaveVisibilityStateOptions() const
{
  return true;
}
bool GProgram::isUseFancyMenubars() const
{
  return false;
}
bool GProgram::isUseFancyPopupMenus() const
{
  return false;
}

int GProgram::mainStart()
{
  return 0;
}

void GProgram::printF(const GString&, const GVArgs&) {}

int GProgram::runTheProgram()
{
  GTRACE_(GLog::DEBUG, nullptr);
  start();
  return getResult();
}

void GProgram::stop()
{
  GTRACE_(GLog::DEBUG, nullptr);
}

void GProgram::run()
{
  GTRACE_(GLog::DEBUG, nullptr);
  // A nested call, for instance from within mainStart, returns at once and leaves the outer run
  // and its result alone.
  if (running)
    return;
  running = true;
  result = 0;
  // An exception from mainStart passes through unchanged, but the run is
  // over all the same.
  class RunningScope
  {
  public:
    bool& flag;
    explicit RunningScope(bool& flag) : flag(flag) {}
    ~RunningScope() { flag = false; }
    RunningScope(const RunningScope&) = delete;
    RunningScope& operator=(const RunningScope&) = delete;
  } scope(running);

  // The lambda is the stretch a trap abandons: destructors of frames inside it do not run. This
  // function's own frame stays valid, so scope still does its work.
  bool trapped = GOS2Exception::RunProtected(
      [this] {
        result = mainStart();
        // Reached only when mainStart returned normally, so a trap or an exception there leaves
        // the settings unwritten. It is inside the protected stretch, so a trap while saving is
        // reported as well.
        writeUserProfile();
      },
      __FILE__, __LINE__, __PRETTY_FUNCTION__);
  if (trapped) {
    running = false;
    gthrow_(GException("System trap in application main thread."));
  }
}

int GProgram::getResult() const
{
  GTRACE_(GLog::DEBUG, nullptr);
  return isRunning() ? 0 : result;
}

// A failed write is logged and swallowed, so that it does not turn a finished run into a failed
// one. Exceptions other than GIOException still pass through.
void GProgram::writeUserProfile()
{
  try {
    iniProperties->writeIfDirty();
  } catch (GIOException& e) {
    if (GLog::Filter(GLog::PROD))
      GLog::Log(&typeid(*this), this, __FILE__, __LINE__, __PRETTY_FUNCTION__,
                GString("Could not write the settings: %s", GVArgs(e.getMessage())));
  }
}

// --- 6. Settings and resources -------------------------------------------------------

GSectionBag* GProgram::loadIniProperties(const Parameter& param)
{
  GTRACE_(GLog::DEBUG, nullptr);
  GString value = param.getPathValue(CmdLineParameters);
  // Hands back a bag with no path instead of null. The caller owns the bag in either case.
  if (value.isEmpty())
    return new GSectionBag(GString::Empty, true);
  GString dir;
  GFile::SplitPath(value, nullptr, &dir, nullptr, nullptr);
  GString path = value;
  // A directory that starts with a slash is used as it stands; anything else is put behind the
  // current directory. With C:\WORK current, conf\foo.ini becomes C:\WORK\conf\foo.ini.
  if (dir.isEmpty() || !GFile::IsSlash(dir.charAt(0))) {
    GString relative = GFile::GetCurrentDir(0);
    GFile::AppendSlash(relative);
    relative += value;
    // A result other than zero means the path could not be walked. The joined text is then used,
    // replacing whatever the call left in path.
    if (localFileSystem.getWalkedPath(relative, path) != 0)
      path = relative;
  }
  return new GSectionBag(path, true);
}

// Does not return null for an empty option value but an empty table, which construct relies on
// when it dereferences the locale table. Errors from reading or parsing the script pass to the
// caller.
aptr<GResourceTable> GProgram::loadResourceTable(const Parameter& param, GString* path)
{
  GTRACE_(GLog::DEBUG, nullptr);
  // Cleared first, so that an option without a value leaves no earlier path behind.
  if (path != nullptr)
    path->clear();
  GString value = param.getPathValue(CmdLineParameters);
  if (value.isEmpty())
    return aptr<GResourceTable>(new GResourceTable());
  GString resolved = value;
  // A value with a drive is taken as it is. Others are walked from the current directory, and if
  // that fails the value goes to the tokenizer unchanged.
  if (!GFile::ContainsDrive(value)) {
    GString walked = localFileSystem.getCurrentDirectory(false);
    if (localFileSystem.walkPath(walked, value))
      resolved = walked;
  }
  if (path != nullptr)
    *path = resolved;
  GRcTokenizer tokenizer(resolved, true);
  return GRcCompiler::ParseResources(tokenizer);
}

// Purely diagnostic and silent below the TEST level. It must run before construct moves the locale
// texts out of their bag. With main texts A and B and locale texts B and C, it reports A as not
// overridden and C as not standard.
void GProgram::checkLocaleTexts(GKeyBag<GTextResource>& mainTexts, GKeyBag<GTextResource>& localeTexts)
{
  if (!GLog::Filter(GLog::TEST))
    return;
  for (int i = 0; i < mainTexts.getCount(); i++) {
    const GString& id = mainTexts.getKey(i);
    if (!localeTexts.containsKey(id))
      GLog::Log(&typeid(*this), this, __FILE__, __LINE__, __PRETTY_FUNCTION__,
                GString("Text '%s' not overridden.", GVArgs(id)));
  }
  for (int i = 0; i < localeTexts.getCount(); i++) {
    const GString& id = localeTexts.getKey(i);
    if (!mainTexts.containsKey(id))
      GLog::Log(&typeid(*this), this, __FILE__, __LINE__, __PRETTY_FUNCTION__,
                GString("Locale specific text '%s' is not part of the standard text resources.", GVArgs(id)));
  }
}

// --- 7. Dialogs and the message loop -------------------------------------------------

const GDialogResource* GProgram::findDialogResource(const GString& dlgID) const
{
  return resourceTable->getDialogResource(dlgID);
}

GDialogFrame* GProgram::newDialogFrame(const GString& dlgID, GDialogMessageHandler* handler)
{
  GTRACE_(GLog::DEBUG, GString("dlgID=\"%s\"", GVArgs(dlgID)));
  const GDialogResource* resource = nullptr;
  // Lives only until this function returns, so a toolkit must not hold on to the resource
  // reference it is given.
  GDialogResource empty(GString::Empty);
  if (dlgID.isEmpty()) {
    resource = &empty;
  } else {
    resource = findDialogResource(dlgID);
    if (resource == nullptr)
      gthrow_(GNoSuchResourceException(GString("No such dialog resource: \"%s\"", GVArgs(dlgID))));
  }
  if (Toolkit == nullptr)
    gthrow_(GIllegalStateException("No dialog toolkit is installed."));
  return Toolkit->newDialogFrame(handler, *resource);
}

GString GProgram::executeDialog(GWindow* parent, const GString& dlgID, GDialogMessageHandler* handler)
{
  GTRACE_(GLog::DEBUG, GString("dlgID=\"%s\"", GVArgs(dlgID)));
  // An empty ID gets no special treatment here, unlike in newDialogFrame: it is looked up like any
  // other.
  const GDialogResource* resource = findDialogResource(dlgID);
  if (resource == nullptr)
    gthrow_(GExecuteDialogException(GStringl("No such dialog resource: \"%s\"", GVArgs(dlgID))));
  if (Toolkit == nullptr)
    gthrow_(GExecuteDialogException("No dialog toolkit is installed."));
  try {
    return Toolkit->executeDialogFrame(parent, handler, *resource);
  } catch (std::exception& e) {
    // Only the message is carried over; the type of the original exception is lost to the caller.
    gthrow_(GExecuteDialogException(e.what()));
  }
}

GProgram::MessageBoxAnswer GProgram::showMessageBox(const GString& message, MessageBoxType type, const GString& flags,
                                                    const GString& title, bool monospace, const GString& userText1,
                                                    const GString& userText2, const GString& userText3)
{
  GTRACE_(GLog::DEBUG, GString("message=\"%s\"", GVArgs(message)));
  // The toolkit takes its arguments in another order, with type first and title before flags. The
  // system's box has no place for monospace or the three user texts, so they are dropped there.
  if (Toolkit != nullptr)
    return Toolkit->showMessageBox(type, message, title, flags, monospace, userText1, userText2, userText3);
  return ShowSystemMessageBox(message, type, flags, title);
}

GProgram::MessageBoxAnswer GProgram::showOwnedMessageBox(GWindow* owner, const GString& message, MessageBoxType type,
                                                         const GString& flags, const GString& title)
{
  // Comes before the trace, because showMessageBox writes its own and the message would otherwise
  // be logged twice.
  if (owner == nullptr || Toolkit == nullptr)
    return showMessageBox(message, type, flags, title);
  GTRACE_(GLog::DEBUG, GString("message=\"%s\"", GVArgs(message)));
  return Toolkit->showOwnedMessageBox(owner, type, message, title, flags);
}

GProgram::MessageBoxAnswer GProgram::ShowSystemMessageBox(const GString& message, MessageBoxType type,
                                                          const GString& flags, const GString& title)
{
  // The system's box knows fewer button sets; each choice keeps every answer
  // the caller offered that the box can give, and a box that cannot be
  // shown answers Cancel or No, never Yes.
  GString letters(flags);
  letters.toLowerCase();
  const bool yes = letters.contains('y');
  const bool no = letters.contains('n');
  const bool cancel = letters.contains('c');
  ULONG style = MB_MOVEABLE;
  // The first match wins, so the order counts: "YNC" gives Yes, No and Cancel, "rc" gives Retry
  // and Cancel, and "rac" gives Abort, Retry and Ignore because that pair is tested earlier. Flags
  // that match nothing get a plain OK.
  if (yes && no)
    style |= cancel ? MB_YESNOCANCEL : MB_YESNO;
  else if (letters.contains('r') && letters.contains('a'))
    style |= MB_ABORTRETRYIGNORE;
  else if (letters.contains('r') && cancel)
    style |= MB_RETRYCANCEL;
  else if (cancel)
    style |= MB_OKCANCEL;
  else
    style |= MB_OK;
  // The types without a case, MB_TYPE_NONE and MB_TYPE_LOGO, show no icon.
  switch (type) {
  case MB_TYPE_QUESTION:
    style |= MB_ICONQUESTION;
    break;
  case MB_TYPE_ERROR:
  case MB_TYPE_CRITICAL:
    style |= MB_ICONHAND;
    break;
  case MB_TYPE_WARNING:
    style |= MB_ICONEXCLAMATION;
    break;
  case MB_TYPE_INFO:
    style |= MB_INFORMATION;
    break;
  default:
    break;
  }
  // Kept in named variables so that the character pointers stay valid for the whole call of
  // WinMessageBox.
  GString text = GStringl::LoadText(message.cstring(), 1, 0);
  GString caption = GStringl::LoadText(title.cstring(), 1, 0);
  ULONG answer = WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, text.cstring(), caption.cstring(), 0, style);
  switch (answer) {
  case MBID_OK:
    return MB_ANSWER_OK;
  case MBID_YES:
    return MB_ANSWER_YES;
  case MBID_NO:
    return MB_ANSWER_NO;
  case MBID_ABORT:
    return MB_ANSWER_ABORT;
  case MBID_RETRY:
    return MB_ANSWER_RETRY;
  case MBID_IGNORE:
    return MB_ANSWER_IGNORE;
  case MBID_CANCEL:
    return MB_ANSWER_CANCEL;
  default:
    // Also covers a box that failed to show: flags "yn" answer No, and flags with a "c" answer
    // Cancel. A box offering neither answers OK.
    return cancel ? MB_ANSWER_CANCEL : (no ? MB_ANSWER_NO : MB_ANSWER_OK);
  }
}

// The flag is read only between messages. Set by a handler during dispatch, it ends the loop at
// once; set from elsewhere, it is noticed only after a further message has arrived.
void GProgram::enterModalMessageLoop(bool* breakFlag)
{
  GTRACE_(GLog::DEBUG, nullptr);
  QMSG qmsg;
  while (breakFlag == nullptr || !*breakFlag) {
    // False means WM_QUIT, which ends the loop although the flag may still be unset. A caller that
    // must tell the two endings apart has to look at its flag.
    if (!WinGetMsg(getHAB(), &qmsg, 0, 0, 0))
      return;
    (void)WinDispatchMsg(getHAB(), &qmsg);
  }
}
