/*
 * Finds the window that gets the focus after or before a given one and moves the focus there. The
 * search walks the window tree below the nearest enclosing focus cycle root, one step forwards or
 * backwards at a time, until it meets a window that is visible, enabled and focusable. With no
 * root or no other candidate the result is null and the focus stays where it is.
 */
#include "quor/gui/GFocusManager.h"

#include "quor/gui/GWindow.h"

namespace {

GWindow* CycleRootOf(GWindow& win)
{
  // Starts at the parent, so a window that is a cycle root itself belongs to the cycle around it.
  for (GWindow* w = win.getParentWindow(); w != nullptr; w = w->getParentWindow())
    if (w->isFocusCycleRoot())
      return w;
  return nullptr;
}

int IndexInParent(const GWindow& w)
{
  // The window must have a parent; callers stop at the root before asking.
  const GWindow* p = w.getParentWindow();
  for (int i = 0, n = p->getChildWindowCount(); i < n; i++)
    if (&p->getChildWindow(i) == &w)
      return i;
  return -1;
}

// Oily is passed over with all it holds: a control inside an oily panel
// is no stop either, whether or not it is oily itself.
bool InOily(const GWindow& w, const GWindow& root)
{
  for (const GWindow* cur = &w; cur != nullptr && cur != &root; cur = cur->getParentWindow())
    if (cur->isOily())
      return true;
  return false;
}

bool IsTarget(const GWindow& w, const GWindow& root, bool skipOily)
{
  return w.isVisible() && w.isFocusable() && w.isEnabled() && !(skipOily && InOily(w, root));
}

// Goes parent first: a root with A, holding a1, and then B is walked as A, a1, B, root.
GWindow& Next(GWindow& w, GWindow& root, bool skipOily)
{
  if (w.isVisible() && w.getChildWindowCount() > 0 && !(skipOily && w.isOily() && &w != &root))
    return w.getChildWindow(0);
  for (GWindow* cur = &w; cur != &root; cur = cur->getParentWindow()) {
    GWindow* p = cur->getParentWindow();
    const int i = IndexInParent(*cur);
    if (i + 1 < p->getChildWindowCount())
      return p->getChildWindow(i + 1);
  }
  return root;
}

GWindow& LastVisibleDescendant(GWindow& w)
{
  GWindow* cur = &w;
  while (cur->isVisible() && cur->getChildWindowCount() > 0)
    cur = &cur->getChildWindow(cur->getChildWindowCount() - 1);
  return *cur;
}

// Takes the same tree backwards: B, a1, A, root. An oily sibling is passed over together with what
// it holds.
GWindow& Previous(GWindow& w, GWindow& root, bool skipOily)
{
  if (&w == &root)
    return LastVisibleDescendant(root);
  GWindow* p = w.getParentWindow();
  for (int i = IndexInParent(w) - 1; i >= 0; i--) {
    GWindow& sibling = p->getChildWindow(i);
    if (!(skipOily && sibling.isOily()))
      return LastVisibleDescendant(sibling);
  }
  return *p;
}

int CountWindows(const GWindow& w)
{
  int n = 1;
  for (int i = 0, c = w.getChildWindowCount(); i < c; i++)
    n += CountWindows(w.getChildWindow(i));
  return n;
}

template <typename Step>
GWindow* Find(GWindow& win, bool skipOily, Step step)
{
  GWindow* root = CycleRootOf(win);
  if (root == nullptr)
    return nullptr;
  // A round meets each window at most twice; the bound only guards a tree
  // that changes under the walk.
  const int bound = 2 * CountWindows(*root) + 2;
  GWindow* w = &win;
  for (int steps = 0; steps < bound; steps++) {
    w = &step(*w, *root, skipOily);
    // Back at the start: the window is never offered as its own successor.
    if (w == &win)
      return nullptr;
    if (IsTarget(*w, *root, skipOily))
      return w;
  }
  return nullptr;
}

}  // namespace

GWindow* GFocusManager::FindNext(GWindow& win, bool skipOily)
{
  return Find(win, skipOily, Next);
}

GWindow* GFocusManager::FindPrevious(GWindow& win, bool skipOily)
{
  return Find(win, skipOily, Previous);
}

void GFocusManager::focusNextComponent(GWindow& win, bool skipOily)
{
  if (GWindow* target = FindNext(win, skipOily))
    target->grabFocus(false);
}

void GFocusManager::focusPreviousComponent(GWindow& win, bool skipOily)
{
  if (GWindow* target = FindPrevious(win, skipOily))
    target->grabFocus(false);
}
