#ifndef GDIALOGFRAME_H
#define GDIALOGFRAME_H

#include <vector>

#include "quor/gui/GFrameWindow.h"
#include "quor/resource/GComponentPos.h"
#include "quor/resource/GComponentSize.h"

class GDialogPanel;
class GDialogResource;
class GFocusManager;

// The top-level window of a dialog: a frame window built the dialog way whose
// client is the dialog's top-level panel. It holds what belongs to the dialog as a whole -
// its place and size in character units, the focus record and Tab order,
// whether it runs, and the argument it was dismissed with - and runs the
// dialog's modal loop over its disabled owner.
//
// Contents: construction and execution (GDialogFrame.cpp) - dismissal,
// closing and focus tracking (GDialogFrame-run.cpp).

class GDialogFrame : public GFrameWindow
{
private:
  GWindow* executionOwner = nullptr;
  GDialogPanel* topLevelPanel = nullptr;
  GWindow* focusWindow = nullptr;
  GWindow* notifiedFocusWindow = nullptr;
  unsigned int focusChangeCount = 0;
  GString dismissArgument;
  bool dlgDismissWasCalled = false;
  bool wasActive = false;
  bool modal = false;
  bool executing = false;
  GComponentPos dialogPos;
  GComponentSize dialogSize;
  bool dismissRequested = true;
  bool dismissed = false;
  bool autoDeleteFocusManager = false;
  GFocusManager* focusManager = nullptr;
  bool stayInvisible = false;
  // Keys typed while a dialog that began invisible is still unseen were
  // meant for the owner: they wait here and go to it when the dialog ends.
  bool holdKeys = false;
  std::vector<QMSG> typedAhead;

public:
  // The frame is named by the resource's ID, "UnnamedDialog" without one.
  GDialogFrame(GDialogMessageHandler* handler, const GDialogResource& resource);
  virtual ~GDialogFrame() override;

  // Runs the dialog modally over owner (may be null) and returns the
  // argument it was dismissed with; empty when a WM_QUIT ended it.
  const GString& execute(GWindow* owner, GObject* initArg = nullptr);
  // A modeless execution returns after showing the frame.
  void execute(GWindow* owner, bool modal, GObject* initArg);
  virtual void dismiss(const GString& argument) override;
  const GString& getDismissArgument() const { return dismissArgument; }
  bool wasDismissCalled() const { return dlgDismissWasCalled; }

  // Throws GIllegalStateException when the panel is gone.
  GDialogPanel& getTopLevelPanel() const;
  virtual bool isAlive() const override { return !dismissed; }
  virtual bool isExecuting() const override { return executing; }
  bool isModal() const { return modal; }
  void setStayInvisible(bool flag) { stayInvisible = flag; }
  void setFocusManager(GFocusManager* manager, bool autoDelete);
  GFocusManager* getFocusManager() const { return focusManager; }

  // Size in character units of the top-level panel; the position is in
  // pixels from the owner's corner, (0, 0) centres the frame.
  void setDialogSize(double width, double height);
  const GComponentSize& getStoredDialogSize() const { return dialogSize; }
  void setDialogPosition(int x, int y);

  virtual void setVisible(bool flag = true) override;
  // The window of the dialog that last gained the focus.
  virtual GWindow* getFocusedWindow() const override { return focusWindow; }
  virtual bool onKeyDown(const GKeyMessage& key) override;

  // The focus record: called by a window inside the dialog that gained the
  // focus; tells the panels on the way GM_FOCUSLOSS and GM_FOCUSSET.
  void trackFocusChange(GWindow& newFocus);

protected:
  // Esc and the system's close: GM_CLOSEWIN to the handler, else the escape
  // push button.
  virtual bool onClose() override;

private:
  friend class GDialogPanel;
  void runModalLoop();
  bool holdsKey(const QMSG& qmsg) const;
  // The remembered focus window, else the panel's first component.
  void focusComponent();
  void replayTypedAhead(GWindow* ownerTop);
  // Gives the focus back to the window that had it before the dialog ran.
  void restoreFocus(HWND before);
  // The panel is the frame's client from the start, so that its size and the
  // places of its components hold while it adds them.
  void setTopLevelPanel(GDialogPanel* panel);
};

#endif
