// GDialogFrame while the dialog runs: dismissal, closing, keys and the focus
// record that tells the panels which of their components lost and gained the
// focus.
//
// Index:
//   1. Dismissal and closing
//   2. The focus record

#include <vector>

#include "quor/gui/GDialogFrame.h"
#include "quor/gui/GDialogPanel.h"
#include "quor/gui/event/GKeyMessage.h"
#include "quor/primitives/GVArgs.h"
#include "quor/util/GLog.h"

#include "quor/gui/GPushButton.h"

namespace {

GDialogPanel* NearestPanel(const GWindow* w)
{
  return w != nullptr ? w->getParentDialogPanel() : nullptr;
}

// The panel's component or nested panel that holds w (w itself when it is
// one), or null when w does not lie in the panel's client area.
GWindow* ComponentHolding(const GDialogPanel& panel, GWindow* w)
{
  const GWindow* area = &panel.getClientArea();
  for (; w != nullptr; w = w->getParentWindow())
    if (w->getParentWindow() == area)
      return w;
  return nullptr;
}

GString ComponentID(const GDialogPanel& panel, GWindow* w)
{
  GWindow* c = ComponentHolding(panel, w);
  return c != nullptr ? c->getName() : GString::Empty;
}

// The highest ancestor of w (or w) whose nearest panel is panel: the window
// at the panel's level on the way to w.
GWindow* WindowAtLevel(GDialogPanel& panel, GWindow* w)
{
  GWindow* level = nullptr;
  for (GWindow* x = w; x != nullptr; x = NearestPanel(x)) {
    GDialogPanel* p = NearestPanel(x);
    if (p == &panel) {
      level = x;
      break;
    }
    if (p == nullptr)
      break;
  }
  return level;
}

bool Contains(const GWindow& outer, const GWindow& inner)
{
  return inner.isDescendant(outer);
}

}  // namespace

// --- 1. Dismissal and closing --------------------------------------------------------

void GDialogFrame::dismiss(const GString& argument)
{
  dlgDismissWasCalled = true;
  if (dismissRequested)
    return;
  if (GLog::Filter(GLog::DEBUG))
    GTRACE_(GLog::DEBUG, GString("Window tree: %s", GVArgs(getWindowTreeString())));
  dismissArgument = argument;
  dismissRequested = true;
  setDismissing(true);
  dismissed = true;
  wasActive = isActive();
  (void)WinDismissDlg(getHWND(), 0);
  try {
    if (topLevelPanel != nullptr) {
      topLevelPanel->dismiss(argument);
      notifiedFocusWindow = focusWindow;
      // The handler writes its settings after the dialog is hidden.
      topLevelPanel->setInitialized(true);
      try {
        (void)topLevelPanel->sendDialogMessage(GDialogMessageHandler::GM_WRITEPROFILE);
      } catch (...) {
        topLevelPanel->setInitialized(false);
        throw;
      }
      topLevelPanel->setInitialized(false);
    }
  } catch (...) {
    executing = false;
    setDismissing(false);
    modal = false;
    throw;
  }
  executing = false;
  setDismissing(false);
  modal = false;
}

bool GDialogFrame::onClose()
{
  if (topLevelPanel == nullptr)
    return true;
  if (topLevelPanel->sendDialogMessage(GDialogMessageHandler::GM_CLOSEWIN))
    return true;
  if (GPushButton* button = topLevelPanel->getEscapePushButton(false))
    button->doClick();
  else
    GTRACE_(GLog::TEST, GString("Dialog '%s' cannot be closed: no escape button, and the handler keeps GM_CLOSEWIN",
                                GVArgs(getName())));
  return true;
}

bool GDialogFrame::onKeyDown(const GKeyMessage& key)
{
  if (key.getCode() == GKeyMessage::KEY_ESCAPE) {
    (void)onClose();
    return true;
  }
  return GWindow::onKeyDown(key);
}

// --- 2. The focus record -------------------------------------------------------------

void GDialogFrame::trackFocusChange(GWindow& newFocus)
{
  if (!executing || &newFocus == focusWindow)
    return;
  const unsigned int change = ++focusChangeCount;
  GDialogPanel* newPanel = NearestPanel(&newFocus);
  GWindow* oldFocus = focusWindow;
  GDialogPanel* oldPanel = NearestPanel(oldFocus);

  GDialogPanel* top = newPanel;
  bool shareTree = true;
  if (oldPanel != nullptr && newPanel != nullptr) {
    if (Contains(*oldPanel, *newPanel)) {
      top = oldPanel;
    } else if (Contains(*newPanel, *oldPanel)) {
      top = newPanel;
    } else {
      top = nullptr;
      for (GDialogPanel* p = NearestPanel(newPanel); p != nullptr; p = NearestPanel(p)) {
        if (Contains(*p, *oldPanel)) {
          top = p;
          break;
        }
      }
      if (top == nullptr) {
        top = newPanel;
        shareTree = false;
      }
    }
  }

  focusWindow = &newFocus;
  if (focusWindow == notifiedFocusWindow)
    return;

  // The loss, from the old focus's panel outwards up to the top panel.
  if (oldFocus != nullptr && oldPanel != nullptr && shareTree) {
    GWindow* oldSide = oldFocus;
    for (GDialogPanel* panel = oldPanel; panel != nullptr; panel = NearestPanel(panel)) {
      if (WindowAtLevel(*panel, &newFocus) == WindowAtLevel(*panel, oldSide))
        break;
      const GString oldID = ComponentID(*panel, oldSide);
      const GString newID = ComponentID(*panel, &newFocus);
      if (oldID != newID)
        (void)panel->sendDialogMessage(GDialogMessageHandler::GM_FOCUSLOSS, oldID, newID);
      if (focusChangeCount != change)
        return;
      oldSide = panel;
      if (panel == top)
        break;
    }
  }
  notifiedFocusWindow = focusWindow;

  // Each panel on the way remembers which of its windows leads to the focus.
  GWindow* inner = &newFocus;
  for (GDialogPanel* p = newPanel; p != nullptr; p = NearestPanel(p)) {
    p->setLastFocusedComponent(inner);
    inner = p;
  }

  // The set, from the top panel down to the new focus.
  std::vector<GWindow*> path;
  for (GWindow* w = &newFocus; w != nullptr; w = NearestPanel(w)) {
    path.insert(path.begin(), w);
    if (w == top)
      break;
  }
  for (size_t i = 0; i + 1 < path.size(); i++) {
    GDialogPanel* panel = dynamic_cast<GDialogPanel*>(path[i]);
    if (panel == nullptr)
      continue;
    GString previousID;
    if (oldFocus != nullptr) {
      GWindow* oldAtLevel = WindowAtLevel(*panel, oldFocus);
      if (oldAtLevel == path[i + 1])
        continue;
      if (oldAtLevel != nullptr)
        previousID = ComponentID(*panel, oldAtLevel);
    }
    const GString newID = ComponentID(*panel, path[i + 1]);
    if (newID != previousID)
      (void)panel->sendDialogMessage(GDialogMessageHandler::GM_FOCUSSET, newID, previousID);
    if (focusChangeCount != change)
      return;
  }
}
