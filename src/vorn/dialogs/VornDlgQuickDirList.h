#ifndef VORNDLGQUICKDIRLIST_H
#define VORNDLGQUICKDIRLIST_H

#include "quor/gui/GDialogMessageHandler.h"
#include "quor/gui/GListSelectionListener.h"
#include "quor/primitives/GString.h"

class GSectionBag;
class GWindow;
class VornFilePanelModel;

// The ten stored directories, slots 0 to 9 (an empty slot holds nothing),
// and the dialog in which the user picks, edits, clears and reorders them.
// Edits in the dialog reach the slots only with Go or Close.
class VornDlgQuickDirList : public GDialogMessageHandler, public GListSelectionListener
{
public:
  static constexpr int SLOT_COUNT = 10;

private:
  GString dirs[SLOT_COUNT];
  // The directory of the panel the dialog was opened for; its slot is
  // selected first.
  GString currentDir;

public:
  VornDlgQuickDirList() = default;
  VornDlgQuickDirList(const VornDlgQuickDirList& src);
  virtual ~VornDlgQuickDirList() override;

  VornDlgQuickDirList& operator=(const VornDlgQuickDirList& src);

  static bool IsSlot(int index) { return index >= 0 && index < SLOT_COUNT; }

  // The empty text for a slot outside 0 to 9.
  const GString& getDir(int index) const;
  // False, and nothing stored, for a slot outside 0 to 9.
  bool setDir(int index, const GString& dir);

  // Stores the panel's directory into the slot, or into the first free one
  // when index is no slot; the slot used, or -1 when all are in use.
  int storeDir(const VornFilePanelModel& panel, int index);
  // False for a slot outside 0 to 9 or an empty one; else the panel's
  // change of directory answers.
  bool activateStoredDir(VornFilePanelModel& panel, int index);
  // The dialog over the program's main window, then the chosen slot.
  bool chooseAndActivate(VornFilePanelModel& panel, GWindow* owner);

  // Keys "01" to "10"; a missing key empties its slot.
  void queryProfile(GSectionBag& ini, const GString& section);
  void writeProfile(GSectionBag& ini, const GString& section, bool doWrite) const;

  // Runs "DlgQuickDirList"; the chosen slot, or -1.
  int execute(GWindow* owner);
  virtual bool handleDialogMessage(GDialogMessage& msg) override;

  virtual void onListBoxSelectionChanged(GAbstractListBox&) override {}
  // Picking a slot by its digit acts at once, as a double-click does.
  virtual void onListBoxSelectionChangedByCharKey(GAbstractListBox& listBox) override;
  virtual void onListBoxSelectionDblClick(GAbstractListBox&) override {}

  // The list item of a slot, "3:  /home/ann", and the directory in one.
  static GString ItemText(int index, const GString& dir);
  static GString ItemDir(const GString& itemText);
};

#endif
