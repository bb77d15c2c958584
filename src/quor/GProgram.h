#ifndef GPROGRAM_H
#define GPROGRAM_H

#include "os2.h"
#include "quor/GThread.h"
#include "quor/primitives/GString.h"
#include "quor/util/GEnvironment.h"
#include "quor/util/GKeyBag.h"
#include "quor/util/GLocaleData.h"
#include "quor/util/aptr.h"
#include "quor/vfs/GVfsLocal.h"

class GCmdLineParameters;
class GDialogFrame;
class GDialogMessageHandler;
class GDialogResource;
class GResourceTable;
class GSectionBag;
class GTextResource;
class GVArgs;
class GWindow;

// The program object: the one instance that stands for the main thread, owns
// the options, the settings, the resources and the environment copy, and
// drives the run. The application derives from it and builds its instance on
// the stack of its entry function; everything else reaches it through
// GetProgram().
//
// Index:
//   1. Virtual operations, in slot order after those of GThread
//   2. Dialogs and the message loop (main thread only)
class GProgram : public GThread
{
public:
  // One program option: its value comes from the command-line switch, else
  // from the environment variable, else from the default.
  class Parameter : public GObject
  {
  private:
    GProgram& program;
    GString envVarName;
    GString cmdLineSwitch;
    GString defaultValue;

  public:
    Parameter(GProgram& program, const GString& envVarName, const GString& cmdLineSwitch, const GString& defaultValue);
    virtual ~Parameter() override;

    // params may be null: then the switch is not asked.
    GString getValue(const GCmdLineParameters* params) const;
    // The value as a path, where a Linux path is taken as such.
    GString getPathValue(const GCmdLineParameters* params) const;
    const GString& getEnvVarName() const { return envVarName; }
    const GString& getCmdLineSwitch() const { return cmdLineSwitch; }
    const GString& getDefaultValue() const { return defaultValue; }
  };

  // What the dialogs of the program object need of the dialog toolkit, which
  // installs its implementation at start-up with SetDialogToolkit. The
  // program object looks the dialog resource up itself, so the toolkit only
  // ever sees resources that exist.
  class DialogToolkit
  {
  public:
    virtual ~DialogToolkit() {}
    // A new frame of the dialog, not yet executed, owned by the caller.
    virtual GDialogFrame* newDialogFrame(GDialogMessageHandler* handler, const GDialogResource& resource) = 0;
    // Builds a frame, runs it modally over parent without an initial
    // argument, destroys it and returns the text it was dismissed with.
    virtual GString executeDialogFrame(GWindow* parent, GDialogMessageHandler* handler,
                                       const GDialogResource& resource) = 0;
    // Builds a message box from the arguments in its constructor's order,
    // shows it without an owner and returns its answer.
    virtual int showMessageBox(int type, const GString& message, const GString& title, const GString& flags,
                               bool monospace, const GString& userText1, const GString& userText2,
                               const GString& userText3) = 0;
    // The same box owned by owner, which takes no input while it shows; a
    // toolkit without owners shows it as above.
    virtual int showOwnedMessageBox(GWindow* /*owner*/, int type, const GString& message, const GString& title,
                                    const GString& flags)
    {
      return showMessageBox(type, message, title, flags, false, GString::Empty, GString::Empty, GString::Empty);
    }
  };

  // Message-box types and answers, as the dialog toolkit numbers them.
  typedef int MessageBoxType;
  typedef int MessageBoxAnswer;
  enum : int {
    MB_TYPE_NONE = 0,
    MB_TYPE_LOGO = 1,
    MB_TYPE_QUESTION = 2,
    MB_TYPE_ERROR = 3,
    MB_TYPE_WARNING = 4,
    MB_TYPE_INFO = 5,
    MB_TYPE_CRITICAL = 6
  };
  enum : int {
    MB_ANSWER_ABORT = 1,
    MB_ANSWER_RETRY = 2,
    MB_ANSWER_IGNORE = 3,
    MB_ANSWER_YES = 4,
    MB_ANSWER_NO = 6,
    MB_ANSWER_CANCEL = 7,
    MB_ANSWER_OK = 8
  };

private:
  GEnvironment environment;
  GLocaleData localeData;
  GString modulePath;
  GString programDirectory;
  GString programFileName;
  GString baseName;
  GString rcFilePath;
  GString localeRcFilePath;
  aptr<GResourceTable> resourceTable;
  GSectionBag* iniProperties = nullptr;
  bool running = false;
  int result = 0;
  ULONG processID = 0;
  // Resolves the relative paths of the options.
  GVfsLocal localFileSystem;

  static GProgram* Singleton;
  static GCmdLineParameters* CmdLineParameters;
  static DialogToolkit* Toolkit;

public:
  // The flags say whether the settings file, the resource script and the
  // locale resource script are loaded. A missing or faulty script throws
  // from here, and then no program object is left behind.
  GProgram(bool loadIniFile, bool loadResourceScript, bool loadLocaleScript);
  virtual ~GProgram() override;
  GProgram(const GProgram&) = delete;
  GProgram& operator=(const GProgram&) = delete;

  // Throws GIllegalStateException when no program object exists.
  static GProgram& GetProgram();
  // Null when no program object exists.
  static GProgram* FindProgram() { return Singleton; }
  // main publishes the command line here for the lifetime of the run.
  static void SetCmdLineParameters(GCmdLineParameters* params);
  static GCmdLineParameters* GetCmdLineParameters() { return CmdLineParameters; }
  GCmdLineParameters* getCmdLineParameters() const { return CmdLineParameters; }
  // After a trap has abandoned the frames on which the program object was
  // built, forgets it without its destructor, which can no longer run.
  static void ForgetAbandonedProgram();
  // The dialog toolkit, which stays the installer's; null removes it.
  static void SetDialogToolkit(DialogToolkit* toolkit);

  GEnvironment& getEnvironment() { return environment; }
  const GLocaleData& getLocaleData() const { return localeData; }
  const GString& getProgramPath() const { return modulePath; }
  const GString& getProgramDirectory() const { return programDirectory; }
  const GString& getProgramFileName() const { return programFileName; }
  const GString& getBaseName() const { return baseName; }
  const GString& getRcFilePath() const { return rcFilePath; }
  const GString& getLocaleRcFilePath() const { return localeRcFilePath; }
  GResourceTable& getResourceTable() const { return *resourceTable; }
  // Null only while the constructor has not yet loaded the table.
  const GResourceTable* findResourceTable() const { return resourceTable.get(); }
  GSectionBag& getIniProperties() const { return *iniProperties; }
  ULONG getProcessID() const { return processID; }

  // "LIBPATH", exactly so written, is the system's library path; any other
  // name is looked up in the environment copy.
  GString getEnvironmentVar(const GString& name, const GString& defaultValue) const;
  // NAME=value sets, changes or removes a variable of the copy only.
  void setEnvironmentVar(const GString& nameAndValue);

  // --- 1. Virtual operations, in slot order after those of GThread -------------------
  virtual GString toString() const override;
  // The program object is the running main thread, always.
  virtual bool isRunning() const override;
  // Runs on the calling thread; no thread is started.
  virtual void start() override;
  virtual GWindow* getMainWindow() = 0;
  virtual bool isAutoSaveColorOptions() const;
  virtual bool isAutoSaveFontOptions() const;
  virtual bool isAutoSaveVisibilityStateOptions() const;
  virtual bool isUseFancyMenubars() const;
  virtual bool isUseFancyPopupMenus() const;
  virtual GSectionBag* loadIniProperties(const Parameter& param);
  // The application's main procedure; its result is the run's.
  virtual int mainStart();
  virtual void printF(const GString& format, const GVArgs& args);
  virtual int runTheProgram();
  virtual void stop();
  virtual void writeUserProfile();

  // The body of the main thread: mainStart under a trap handler, then the
  // settings. A trap ends it with GException "System trap in application
  // main thread." once the report is in the log.
  virtual void run() override;
  int getResult() const;

  aptr<GResourceTable> loadResourceTable(const Parameter& param, GString* path);
  void checkLocaleTexts(GKeyBag<GTextResource>& mainTexts, GKeyBag<GTextResource>& localeTexts);

  // --- 2. Dialogs and the message loop (main thread only) ----------------------------
  // Throws GNoSuchResourceException for an ID the resource table lacks; an
  // empty ID gives a frame of an empty dialog. A template only so that the
  // owning pointer is made where the frame's class is complete.
  template <class Frame = GDialogFrame>
  aptr<Frame> makeDialog(const GString& dlgID, GDialogMessageHandler* handler)
  {
    return aptr<Frame>(static_cast<Frame*>(newDialogFrame(dlgID, handler)));
  }
  // The frame that makeDialog hands over, owned by the caller.
  GDialogFrame* newDialogFrame(const GString& dlgID, GDialogMessageHandler* handler);
  // Every failure, a missing ID included, reaches the caller as
  // GExecuteDialogException.
  GString executeDialog(GWindow* parent, const GString& dlgID, GDialogMessageHandler* handler);
  // Without the dialog toolkit the system's message box stands in.
  MessageBoxAnswer showMessageBox(const GString& message, MessageBoxType type = MB_TYPE_INFO,
                                  const GString& flags = GString::Empty, const GString& title = GString::Empty,
                                  bool monospace = false, const GString& userText1 = GString::Empty,
                                  const GString& userText2 = GString::Empty, const GString& userText3 = GString::Empty);
  // The box owned by owner; a null owner is the ownerless box above.
  MessageBoxAnswer showOwnedMessageBox(GWindow* owner, const GString& message, MessageBoxType type = MB_TYPE_INFO,
                                       const GString& flags = GString::Empty, const GString& title = GString::Empty);
  // The system's message box with the button set nearest to the flags; for
  // a toolkit that has no box of its own.
  static MessageBoxAnswer ShowSystemMessageBox(const GString& message, MessageBoxType type, const GString& flags,
                                               const GString& title);
  // Returns when *breakFlag becomes true (tested before every wait) or when
  // the main thread's queue delivers WM_QUIT; a null flag never breaks.
  void enterModalMessageLoop(bool* breakFlag);

private:
  void construct(bool loadIniFile, bool loadResourceScript, bool loadLocaleScript);
  void queryModulePaths();
  const GDialogResource* findDialogResource(const GString& dlgID) const;
};

#endif
