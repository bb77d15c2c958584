#ifndef VORNDLGOPTIONS_H
#define VORNDLGOPTIONS_H

#include <utility>
#include <vector>

#include "quor/gui/GDialogMessageHandler.h"
#include "quor/primitives/GString.h"
#include "quor/util/GArray.h"
#include "quor/util/aptr.h"
#include "vorn/app/VornOptions.h"
#include "vorn/panel/VornFilePanelFilterOptions.h"
#include "vorn/panel/VornFilePanelSortOptions.h"
#include "vorn/panel/VornFilePanelStartupOptions.h"
#include "vorn/panel/VornFilePanelViewOptions.h"

class GDialogFrame;
class GDialogPanel;
class GEnvironment;
class GListBox;
class VornAliases;
class GTabbedPanel;
class VornFilePanel;

// The options dialog: nine group tabs, each a tabbed panel of pages. Every
// page has a handler that edits one record in place while the dialog runs;
// leaving the dialog, however it is left, keeps every edit, and a page's
// Undo and Defaults buttons are the ways back. The object is made by the
// first option command and lives as long as the program object, so that the
// tabs keep their position between executions.
//
// Contents: VornDlgOptions.cpp the dialog and its page tree;
// VornDlgOptions-panel.cpp start-up, filter and sort pages;
// VornDlgOptions-view.cpp view pages; VornDlgOptions-font.cpp font pages;
// VornDlgOptions-various.cpp confirmation, save-on-exit and various pages;
// VornDlgOptions-programs.cpp the external-program pages;
// VornDlgOptions-strbag.cpp the environment and alias pages;
// VornDlgOptions-commands.cpp the separate-session and internal-command
// pages; VornDlgOptions-files.cpp the copy, delete, console and archive
// pages.
class VornDlgOptions : public GDialogMessageHandler
{
public:
  // Reads a number component: a value out of range is brought into it, and
  // text that is no number keeps current and says so on the status bar.
  static int ReadNumber(GDialogPanel& dlg, const GString& id, int current, int lower, int upper);

  // The panel a left/right page edits: the program's left or right panel.
  static VornFilePanel& SidePanel(bool right);

  // "DLG_UNDO" puts the backup into the record, "DLG_DEFAULT" the record's
  // defaults; false for any other command.
  template <class Record>
  static bool PutBack(const GString& cmd, Record& record, const Record& backup)
  {
    if (cmd == "DLG_UNDO")
      record = backup;
    else if (cmd == "DLG_DEFAULT")
      record.setDefaults();
    else
      return false;
    return true;
  }

  class Startup : public GDialogMessageHandler
  {
  private:
    bool rightPanel;
    VornFilePanelStartupOptions* options = nullptr;
    VornFilePanelStartupOptions backup;

  public:
    explicit Startup(bool rightPanel) : rightPanel(rightPanel) {}
    virtual ~Startup() override;
    virtual bool handleDialogMessage(GDialogMessage& msg) override;

  private:
    void updateComponents(GDialogPanel& dlg);
    void updateOptions(GDialogPanel& dlg);
  };

  // Commits when the dialog is left, and rereads the panel only when the
  // filter ends up different from the opening.
  class Filter : public GDialogMessageHandler
  {
  private:
    bool rightPanel;
    VornFilePanel* panel = nullptr;
    VornFilePanelFilterOptions* options = nullptr;
    VornFilePanelFilterOptions backup;

  public:
    explicit Filter(bool rightPanel) : rightPanel(rightPanel) {}
    virtual ~Filter() override;
    virtual bool handleDialogMessage(GDialogMessage& msg) override;

  private:
    void updateComponents(GDialogPanel& dlg);
    void updateOptions(GDialogPanel& dlg);
  };

  // Re-sorts the panel at every change, keeping its current item.
  class Sort : public GDialogMessageHandler
  {
  private:
    bool rightPanel;
    VornFilePanel* panel = nullptr;
    VornFilePanelSortOptions* options = nullptr;
    VornFilePanelSortOptions backup;
    int whatIDs[VornFilePanelSortOptions::KEY_COUNT] = {102, 105, 108, 118};
    int howIDs[VornFilePanelSortOptions::KEY_COUNT] = {104, 107, 110, 120};

  public:
    explicit Sort(bool rightPanel) : rightPanel(rightPanel) {}
    virtual ~Sort() override;
    virtual bool handleDialogMessage(GDialogMessage& msg) override;

  private:
    void updateComponents(GDialogPanel& dlg);
    void updateOptions(GDialogPanel& dlg);
  };

  // One panel's bars, icons and view mode, applied at once.
  class View : public GDialogMessageHandler
  {
  private:
    bool rightPanel;
    VornFilePanel* panel = nullptr;
    VornFilePanelViewOptions* options = nullptr;
    VornFilePanelViewOptions backup;

  public:
    explicit View(bool rightPanel) : rightPanel(rightPanel) {}
    virtual ~View() override;
    virtual bool handleDialogMessage(GDialogMessage& msg) override;

  private:
    void updateComponents(GDialogPanel& dlg);
    // The view mode of the radio buttons; the record's mode is not stored.
    VornFilePanelViewOptions::VIEWMODE updateOptions(GDialogPanel& dlg);
    void enableComponents(GDialogPanel& dlg, VornFilePanelViewOptions::VIEWMODE mode);
    void layoutFrame();
  };

  // The main window's layout: bars, command line, full screen and splits.
  class ViewCmn : public GDialogMessageHandler
  {
  public:
    struct Values {
      bool toolbarVisible = true;
      bool keybarVisible = true;
      bool statusbarVisible = true;
      bool commandLineVisible = true;
      bool PanelsFullScreen = false;
      int Panel1RelWidth = 500;
      int ConsoleRelHeight = 360;
      bool Start5050 = false;
    };

  private:
    Values work;
    Values backup;

  public:
    ViewCmn() = default;
    virtual ~ViewCmn() override;
    virtual bool handleDialogMessage(GDialogMessage& msg) override;
    // Pushes every working value to the windows and the options.
    void apply();

  private:
    void updateComponents(GDialogPanel& dlg);
    void updateOptions(GDialogPanel& dlg);
  };

  // The look of the bars and menus.
  class ViewStyle : public GDialogMessageHandler
  {
  public:
    struct Values {
      bool toolbarFlat = true;
      bool toolbarTooltip = true;
      bool cmdLineFlat = true;
      bool cmdLineTooltip = true;
      bool keybarFlat = true;
      bool keybarTooltip = true;
      bool headerTooltip = true;
      bool columnsbarTooltip = true;
      bool FancyMenuBars = true;
      bool FancyPopupMenues = true;
    };

  private:
    Values work;
    Values backup;

  public:
    ViewStyle() = default;
    virtual ~ViewStyle() override;
    virtual bool handleDialogMessage(GDialogMessage& msg) override;
    void apply();

  private:
    void updateComponents(GDialogPanel& dlg);
    void updateOptions(GDialogPanel& dlg);
  };

  class Confirm : public GDialogMessageHandler
  {
  private:
    VornOptions::ConfirmOptions* options;
    VornOptions::ConfirmOptions backup;

  public:
    explicit Confirm(VornOptions::ConfirmOptions* options) : options(options), backup(*options) {}
    virtual ~Confirm() override;
    virtual bool handleDialogMessage(GDialogMessage& msg) override;

  private:
    void updateComponents(GDialogPanel& dlg);
    void updateOptions(GDialogPanel& dlg);
  };

  class SaveOpt : public GDialogMessageHandler
  {
  private:
    VornOptions::SaveOptions* options;
    VornOptions::SaveOptions backup;

  public:
    explicit SaveOpt(VornOptions::SaveOptions* options) : options(options), backup(*options) {}
    virtual ~SaveOpt() override;
    virtual bool handleDialogMessage(GDialogMessage& msg) override;

  private:
    void updateComponents(GDialogPanel& dlg);
    void updateOptions(GDialogPanel& dlg);
  };

  class Various : public GDialogMessageHandler
  {
  private:
    VornOptions::VariousOptions* options;
    VornOptions::VariousOptions backup;

  public:
    explicit Various(VornOptions::VariousOptions* options) : options(options), backup(*options) {}
    virtual ~Various() override;
    virtual bool handleDialogMessage(GDialogMessage& msg) override;

  private:
    void updateComponents(GDialogPanel& dlg);
    // takeTag stores the tag text the list shows.
    void updateOptions(GDialogPanel& dlg, bool takeTag);
  };

  // The fonts of the main window's bars and of the console.
  class FontCmn : public GDialogMessageHandler
  {
  private:
    GString toolbarFont;
    GString conMonFont;
    GString promptFont;
    GString cmdLineFont;
    GString statusbarFont;
    GArray<GString> keybarFonts{64};

  public:
    FontCmn() = default;
    virtual ~FontCmn() override;
    virtual bool handleDialogMessage(GDialogMessage& msg) override;

  private:
    void updateLabels(GDialogPanel& dlg);
  };

  // One panel's fonts: its header bar, its five view modes and its info bar.
  class Font : public GDialogMessageHandler
  {
  private:
    bool rightPanel;
    VornFilePanel* panel = nullptr;
    // Header bar, brief, wide, full, tree, info, info bar.
    GString savedFonts[7];

  public:
    explicit Font(bool rightPanel) : rightPanel(rightPanel) {}
    virtual ~Font() override;
    virtual bool handleDialogMessage(GDialogMessage& msg) override;

  private:
    void updateLabels(GDialogPanel& dlg);
    void chooseModeFont(GDialogPanel& dlg, VornFilePanelViewOptions::VIEWMODE mode, const char* titleKey);
  };

  // One external program: whether it is used, its file, parameters and
  // working directory.
  class Programs : public GDialogMessageHandler
  {
  private:
    VornOptions::ProgOption* options;
    VornOptions::ProgOption backup;

  public:
    explicit Programs(VornOptions::ProgOption& options) : options(&options), backup(options) {}
    virtual ~Programs() override;
    virtual bool handleDialogMessage(GDialogMessage& msg) override;

  private:
    void updateComponents(GDialogPanel& dlg);
  };

  // A bag of names and values that a string-bag page edits in place.
  class StrBag
  {
  public:
    virtual ~StrBag();
    virtual int count() const = 0;
    virtual GString name(int index) const = 0;
    virtual GString value(int index) const = 0;
    // The name as the bag stores a typed one, empty when it is refused.
    virtual GString storedName(const GString& typed) const = 0;
    virtual int indexOf(const GString& name) const = 0;
    // Adds or replaces an entry under a name storedName gave.
    virtual void store(const GString& name, const GString& value) = 0;
    virtual void removeAt(int index) = 0;
    virtual void removeAll() = 0;
    // The text shown when a name is refused.
    virtual GString refusal() const = 0;
    // Values that must not reach the log with the page's messages.
    virtual bool hidesValues() const { return false; }
  };

  // The command line's aliases: names upper-cased as the table keeps them.
  class AliasBag : public StrBag
  {
  public:
    AliasBag() = default;
    virtual ~AliasBag() override;
    virtual int count() const override;
    virtual GString name(int index) const override;
    virtual GString value(int index) const override;
    virtual GString storedName(const GString& typed) const override;
    virtual int indexOf(const GString& name) const override;
    virtual void store(const GString& name, const GString& value) override;
    virtual void removeAt(int index) override;
    virtual void removeAll() override;
    virtual GString refusal() const override;

  private:
    static VornAliases& Aliases();
  };

  // The program's environment copy: names keep their case, and a name that
  // would corrupt a child's environment is refused.
  class EnvBag : public StrBag
  {
  private:
    GEnvironment& env;

  public:
    explicit EnvBag(GEnvironment& env) : env(env) {}
    virtual ~EnvBag() override;
    virtual int count() const override;
    virtual GString name(int index) const override;
    virtual GString value(int index) const override;
    virtual GString storedName(const GString& typed) const override;
    virtual int indexOf(const GString& name) const override;
    virtual void store(const GString& name, const GString& value) override;
    virtual void removeAt(int index) override;
    virtual void removeAll() override;
    virtual GString refusal() const override;
    virtual bool hidesValues() const override { return true; }
  };

  // The environment and alias pages: a list of NAME=value lines, edited
  // live; Undo brings back the entries of the opening.
  class StrBagEd : public GDialogMessageHandler
  {
  private:
    StrBag* bag;
    std::vector<std::pair<GString, GString>> backup;

  public:
    explicit StrBagEd(StrBag& bag) : bag(&bag) {}
    virtual ~StrBagEd() override;
    virtual bool handleDialogMessage(GDialogMessage& msg) override;

  private:
    void fillList(GDialogPanel& dlg);
    void storeEntry(GDialogPanel& dlg);
    void deleteEntry(GDialogPanel& dlg);
  };

  // The programs that start in a terminal session of their own.
  class SSA : public GDialogMessageHandler
  {
  private:
    struct Entry {
      GString name;
      bool forCommand;
      bool forProgramFile;
    };
    std::vector<Entry> backup;

  public:
    SSA() = default;
    virtual ~SSA() override;
    virtual bool handleDialogMessage(GDialogMessage& msg) override;

  private:
    void fillList(GDialogPanel& dlg);
    void enableEditing(GDialogPanel& dlg, bool enable);
    void storeEntry(GDialogPanel& dlg);
    void deleteEntry(GDialogPanel& dlg);
  };

  // The internal commands, one multiple-selection list for the program's
  // own and one for the shell's: a selected item is an enabled command.
  class Commands : public GDialogMessageHandler
  {
  private:
    std::vector<bool> backupOwn;
    std::vector<bool> backupShell;

  public:
    Commands() = default;
    virtual ~Commands() override;
    virtual bool handleDialogMessage(GDialogMessage& msg) override;

  private:
    // Gives every command of the list the state its item shows.
    void takeSelection(GListBox& list);
    void select(GDialogPanel& dlg, const char* listID, const std::vector<bool>* states);
  };

  // A page on one fixed record of the program's options; each record has
  // its own way into and out of the components.
  template <class Record>
  class RecordPage : public GDialogMessageHandler
  {
  private:
    Record* options;
    Record backup;

  public:
    explicit RecordPage(Record& options) : options(&options), backup(options) {}
    virtual ~RecordPage() override = default;
    virtual bool handleDialogMessage(GDialogMessage& msg) override;

  private:
    void updateComponents(GDialogPanel& dlg);
    void updateOptions(GDialogPanel& dlg);
  };
  using FileCopy = RecordPage<VornOptions::FileCopyOptions>;
  using FileDel = RecordPage<VornOptions::FileDelOptions>;
  using ConVarious = RecordPage<VornOptions::ConVariousOptions>;
  using VfsVarious = RecordPage<VornOptions::VfsVariousOptions>;
  using VfsZip = RecordPage<VornOptions::VfsZipOptions>;

  // The groups in the order of their tabs.
  static constexpr int GROUP_COUNT = 9;

private:
  bool recentTabLoaded = false;
  GString pageToOpen;
  Startup startupLeft{false};
  Startup startupRight{true};
  Filter filterLeft{false};
  Filter filterRight{true};
  Sort sortLeft{false};
  Sort sortRight{true};
  ViewCmn viewCmn;
  View viewLeft{false};
  View viewRight{true};
  ViewStyle viewStyle;
  Confirm confirm;
  SaveOpt saveOpt;
  Various various;
  FontCmn fontCmn;
  Font fontLeft{false};
  Font fontRight{true};
  Programs progEdit;
  Programs progView;
  Programs progFFind;
  Programs progFDiff;
  Programs progCClean;
  Programs progUndel;
  Programs progEAEdit;
  EnvBag envBag;
  AliasBag aliasBag;
  StrBagEd env{envBag};
  StrBagEd aliases{aliasBag};
  SSA ssa;
  Commands commands;
  FileCopy fileCopy;
  FileDel fileDel;
  ConVarious conVarious;
  VfsVarious vfsVarious;
  VfsZip vfsZip;
  // Declared last, so that the frame goes before the handlers it calls.
  aptr<GDialogFrame> dialog;
  GTabbedPanel* tabs = nullptr;
  GTabbedPanel* groupTabs[GROUP_COUNT] = {};

public:
  // Builds the dialog from "DlgOptions"; throws when the resource or one
  // of its tabs is missing.
  VornDlgOptions();
  VornDlgOptions(const VornDlgOptions&) = delete;
  VornDlgOptions& operator=(const VornDlgOptions&) = delete;
  virtual ~VornDlgOptions() override;

  // Makes the program's dialog at the first call, then runs it at the page;
  // a page ID of no page shows the page of the last execution. A dialog
  // that cannot be built is reported, and the next call tries again.
  static void ExecuteAtPage(const GString& pageID);
  void execute(const GString& pageID);
  virtual bool handleDialogMessage(GDialogMessage& msg) override;

  // The group tab that holds the page, empty for an ID of no page.
  static GString GroupOfPage(const GString& pageID);
  // The page shown, as it is stored when the dialog is left.
  GString getShownPage() const;
  GDialogFrame& getFrame() const { return *dialog; }
};

#endif
