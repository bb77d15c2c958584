#ifndef VORNOPTIONS_H
#define VORNOPTIONS_H

#include "quor/primitives/GString.h"
#include "vorn/app/VornAbstractOptions.h"
#include "vorn/dialogs/VornDlgFileFilterProperties.h"
#include "vorn/dialogs/VornDlgQuickDirList.h"
#include "vorn/app/VornFileAssocTable.h"

// The program-wide options: everything that is not per panel. Each nested
// record puts its defaults back with setDefaults, which its constructor and
// the options dialog's default buttons call.
class GSectionBag;

class VornOptions : public GObject
{
public:
  class ConfirmOptions : public VornAbstractOptions
  {
  public:
    bool Exit = false;
    bool DelFile = false;
    bool DelFileInSubDirs = false;
    bool DelDir = false;
    bool DelNonEmptyDir = false;
    bool DelHidSysReadOnly = false;
    bool Overwrite = false;

    ConfirmOptions() { setDefaults(); }
    virtual ~ConfirmOptions() override;
    virtual void setDefaults() override;
  };

  class FileCopyOptions : public VornAbstractOptions
  {
  public:
    bool showStatistics = false;
    bool waitOnFinish = false;
    bool preallocSpace = false;
    // Kilobytes.
    int maxBuffSize = 0;

    FileCopyOptions() { setDefaults(); }
    virtual ~FileCopyOptions() override;
    virtual void setDefaults() override;
  };

  class FileDelOptions : public VornAbstractOptions
  {
  public:
    bool defaultDeleteToTrashCan = false;
    bool useDelKey = false;
    bool showDirsProgressOnly = false;

    FileDelOptions() { setDefaults(); }
    virtual ~FileDelOptions() override;
    virtual void setDefaults() override;
  };

  class ConVariousOptions : public VornAbstractOptions
  {
  public:
    bool defaultCloseConOnExit = false;
    bool startConFullScreen = false;
    bool startDosFullScreen = false;

    ConVariousOptions() { setDefaults(); }
    virtual ~ConVariousOptions() override;
    virtual void setDefaults() override;
  };

  class VfsVariousOptions : public VornAbstractOptions
  {
  public:
    VfsVariousOptions() { setDefaults(); }
    virtual ~VfsVariousOptions() override;
    virtual void setDefaults() override;
  };

  class VfsZipOptions : public VornAbstractOptions
  {
  public:
    // Open a ZIP file through the system instead of walking into it.
    bool sysLaunch = false;

    VfsZipOptions() { setDefaults(); }
    virtual ~VfsZipOptions() override;
    virtual void setDefaults() override;
  };

  class VariousOptions : public VornAbstractOptions
  {
  public:
    GString tagHiddenFilesStr;
    int addToItemHeight = 0;
    int addToItemWidth = 0;

    VariousOptions() { setDefaults(); }
    VariousOptions(const VariousOptions& src) = default;
    virtual ~VariousOptions() override;
    VariousOptions& operator=(const VariousOptions& src) = default;
    virtual void setDefaults() override;
  };

  // What is written when the program ends; All stands for every category.
  class SaveOptions : public VornAbstractOptions
  {
  public:
    bool All = false;
    bool CurDir = false;
    bool StoredDirs = false;
    bool DirHistory = false;
    bool CmdHistory = false;
    bool DirCache = false;
    bool CurSelectedFileItem = false;
    bool VisibilityStates = false;
    bool PanelModesAndSortOptions = false;
    bool MainWinPos = false;
    bool Colors = false;
    bool Fonts = false;
    bool AllOther = false;

    SaveOptions() { setDefaults(); }
    virtual ~SaveOptions() override;
    virtual void setDefaults() override;
  };

  // One external program. The saved copies hold the values of the last
  // backup, so that the options dialog can undo an edit.
  class ProgOption : public GObject
  {
  public:
    bool hasInternalVersion = false;
    bool UseExternal = false;
    GString ProgPath;
    GString ProgParams;
    GString WorkingDir;

  private:
    bool savedHasInternalVersion = false;
    bool savedUseExternal = false;
    GString savedProgPath;
    GString savedProgParams;
    GString savedWorkingDir;

  public:
    ProgOption(const GString& progPath, const GString& progParams, const GString& workingDir, bool hasInternalVersion,
               bool useExternal);
    ProgOption(const ProgOption& src);
    virtual ~ProgOption() override;

    ProgOption& operator=(const ProgOption& src);

    void backup();
    void restore();

    // The flag word that the command line runs the program with.
    static int GetExecuteFlags(bool first, bool second);
    // The program path, in double quotes when it holds white space, one
    // blank and the parameters. The macros stay for the command line.
    GString getCommand() const;

    // The record's four keys in a section of its own; a missing key keeps
    // the field, and doWrite false writes nothing.
    void queryProfile(const GSectionBag& ini, const GString& section);
    void writeProfile(GSectionBag& ini, const GString& section, bool doWrite) const;
  };

  // The font form of the library: point size, a point, font name.
  GString defaultFontHeaderbar;
  GString defaultFontTitlebar;
  GString defaultFontMenubar;
  GString defaultFontConMon;
  GString defaultFontPrompt;
  GString defaultFontCmdLine;

  // Per mille of the panels' width for the left panel.
  int Panel1RelWidth = 500;
  // Per mille of the client height for the console and the command line.
  int ConsoleRelHeight = 360;
  bool Start5050 = false;
  bool PanelsFullScreen = false;
  bool PanelsVisible = true;
  bool FancyMenuBars = true;
  bool FancyPopupMenues = true;

  VornDlgFileFilterProperties commonFileFilter;

  ConfirmOptions confirm;
  FileCopyOptions fileCopy;
  FileDelOptions fileDel;
  ConVariousOptions conVarious;
  VfsVariousOptions vfsVarious;
  VfsZipOptions vfsZip;
  VariousOptions various;
  SaveOptions saveOnExit;

  VornDlgQuickDirList storedDirs;

  // The compare-directories settings; both comparisons range 0 to 3.
  unsigned char timeStampCompare = 3;
  unsigned char fileSizeCompare = 3;
  bool tagUnmatchedFiles = true;
  bool compareFileContent = false;

  VornFileAssocTable fileAssoc;

  ProgOption editor;
  ProgOption viewer;
  ProgOption ffind;
  ProgOption fdiff;
  ProgOption cclean;
  ProgOption undel;
  ProgOption eas;

  VornOptions();
  VornOptions(const VornOptions&) = delete;
  VornOptions& operator=(const VornOptions&) = delete;
  virtual ~VornOptions() override;

  // The options of the running program; throws GIllegalStateException when
  // no program object holds any.
  static VornOptions& GetOptions();
  // Null when there is none.
  static VornOptions* FindOptions();

  // ---- Settings, in sub-sections of the main window's section ----
  // The thirteen save-on-exit flags, "(SaveSettingsOnExit)"; always written.
  void querySaveOnExit(const GSectionBag& ini, const GString& section);
  void writeSaveOnExit(GSectionBag& ini, const GString& section) const;
  // "(Global)", the seven external programs (sections of their own), the
  // option groups "(Confirm)" to "(CompareDirs)" and "(StoredDirs)", in this
  // order. Each read keeps a field whose key is missing, except the stored
  // directories, which take exactly what the file holds.
  void queryProfile(GSectionBag& ini, const GString& section);
  // force is the writer's, after the rule that save-on-exit All forces.
  void writeProfile(GSectionBag& ini, const GString& section, bool force);
};

#endif
