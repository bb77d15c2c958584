#ifndef VORNFILEPANEL_H
#define VORNFILEPANEL_H

#include "quor/gui/GDecoratedWindow.h"
#include "quor/gui/GIcon.h"
#include "quor/util/aptr.h"
#include "vorn/VornFilePanelModel.h"
#include "vorn/VornInfoPanel.h"

// One of the two file panels of the main window: the window that shows a
// directory of a local drive or of an archive. What it knows (items, the
// current item, tags, the file-system stack, options, settings) is its
// model, which it is; the window adds the reading job with its progress
// dialog, the error boxes, the repaints and the program's panel pointers.
class GWorkerThread;
class VornFileReaderJob;

class VornFilePanel : public GDecoratedWindow, public VornFilePanelModel, private VornFilePanelModel::Host
{
private:
  // The reading job and its dialog, made at the first reading; a program
  // without the dialog toolkit reads without them.
  aptr<VornFileReaderJob> readerJob;
  aptr<GWorkerThread> reader;
  bool readerTried = false;

public:
  // The program's own item icons, from the icon cache (not owned); null
  // when the resource script has none.
  GIcon* iconDirUp;
  GIcon* iconDir;
  GIcon* iconZip;
  GIcon* iconExe;
  GIcon* iconDoc;
  GIcon* iconFile;
  // What the panel shows in the info view, about the opposite panel.
  VornInfoPanel infoPanel;

private:
  bool updateNowOnRead = false;
  bool leftPanel;

  // Counts the panels of the process: the first built is the left one.
  static int ConstructionCounter;

public:
  VornFilePanel(GWindow& parentWin, const GString& constraints, const VornOptions* options);
  virtual ~VornFilePanel() override;

  // Reads the panel's directory; updateNow repaints the panel as soon as
  // the reading starts.
  bool fillList(bool showErrors, bool updateNow);
  bool reRead(bool updateNow, int selectIndex);

  // The program object's panels decide; before it has them, the order of
  // construction does.
  bool isLeftPanel() const;
  bool isCurrentPanel() const;
  // The right panel for the left one, the left panel for any other.
  VornFilePanel& getOppositePanel();
  // "%Txt_FP_LeftPanel" or "%Txt_FP_RightPanel".
  GString getPanelName() const;

  // Opens the panel's directory as a desktop folder.
  void cmdOpenSysFolderCurDir();
  // Asks for a title and puts a desktop shortcut to the current item.
  void cmdCreateSysObject();

  virtual void queryProfile(const GString& section) override;
  virtual void writeProfile(const GString& section, bool force) override;

  // The panels built so far in this process, for the tests.
  static int GetConstructionCount() { return ConstructionCounter; }

private:
  // ---- Host ----
  virtual bool runReadJob(VornFilePanelModel& model) override;
  virtual void showError(const GString& message) override;
  virtual void currentDirectoryChanged() override;
  virtual void itemsChanged() override;
  virtual bool startProgram(const GString& path) override;
  virtual bool openFolder(const GString& path) override;
};

#endif
