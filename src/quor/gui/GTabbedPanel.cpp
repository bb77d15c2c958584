/*
 * Wraps the system notebook in a window of its own and keeps a list of pages beside it, in the
 * notebook's order. A page ties the notebook's page ID to a tab ID and a client window, so callers
 * can work with indexes and tab IDs. Turning a page goes through the notebook: activateTab only
 * sends the request, and the BKN_PAGESELECTED notice that reaches onControl sets activeTabIndex
 * and calls the listeners. Adding and removing must change the notebook and the list together, or
 * the two orders part.
 */
#include "quor/gui/GTabbedPanel.h"

#include <memory>

#include "quor/exceptions/GAddComponentException.h"
#include "quor/exceptions/GArrayIndexOutOfBoundsException.h"
#include "quor/exceptions/GIllegalArgumentException.h"
#include "quor/exceptions/GIllegalStateException.h"
#include "quor/exceptions/GNoSuchResourceException.h"
#include "quor/exceptions/GNumberFormatException.h"
#include "quor/exceptions/GSystemErrorLevelException.h"
#include "quor/gui/GBorderLayout.h"
#include "quor/gui/GDialogPanel.h"
#include "quor/gui/event/GKeyMessage.h"
#include "quor/primitives/GInteger.h"
#include "quor/primitives/GStringl.h"
#include "quor/primitives/GVArgs.h"
#include "quor/resource/GDialogResource.h"
#include "quor/resource/GResourceTable.h"

const GColor GTabbedPanel::PageBackground(204, 204, 204);

GTabbedPanel::Page::Page(ULONG pageID, const GString& tabID, const GString& text, const GString& hint, GWindow* client,
                         bool autoDelete)
    : pageID(pageID), tabID(tabID), text(text), hint(hint), client(client), autoDelete(autoDelete)
{}

GTabbedPanel::Page::~Page()
{
  // A page without autoDelete leaves its window to the caller. A null client needs no test, as
  // delete ignores null.
  if (autoDelete)
    delete client;
}

GTabbedPanel::Peer::Peer(GTabbedPanel& owner, TabsPos tabsPos)
    : GWindow("Peer", GBorderLayout::CENTER, &owner, &owner, GWindowClass::NOTEBOOK,
              (tabsPos == BOTTOM ? BKS_MAJORTABBOTTOM : BKS_MAJORTABTOP) | BKS_TABBEDDIALOG | WS_VISIBLE |
                  WS_CLIPCHILDREN,
              OPT_DEFAULT_PAINT | OPT_NATIVE_Y),
      owner(owner)
{
  (void)sendMessage(BKM_SETNOTEBOOKCOLORS, MPFROMLONG(PageBackground.getRGB()), MPFROMLONG(BKA_BACKGROUNDPAGECOLOR));
}

GTabbedPanel::Peer::~Peer() {}

GTabbedPanel::GTabbedPanel(const GString& name, const GString& constraints, GWindow& parentWin, ULONG winStyle,
                           TabsPos tabsPos)
    : GWindow(name, constraints, &parentWin, &parentWin, GWindowClass::GENERIC, winStyle, OPT_NATIVE_Y),
      peer(*this, tabsPos), pages(16, -3)
{
  setLayoutManager(new GBorderLayout(), true);
}

GTabbedPanel::~GTabbedPanel()
{
  // The clients are windows inside the peer; they go while it still lives,
  // the last page first.
  for (int i = pages.getCount() - 1; i >= 0; i--)
    pages.remove(i);
}

void GTabbedPanel::checkIndex(int index) const
{
  if (index < 0 || index >= pages.getCount())
    gthrow_(GArrayIndexOutOfBoundsException());
}

int GTabbedPanel::getTabIndex(const GString& tabID) const
{
  // addTab keeps the IDs unique, so the first match is the only one. The -1 is a normal answer:
  // addTab takes it to mean that the ID is free.
  for (int i = 0, n = pages.getCount(); i < n; i++)
    if (pages.get(i).getID() == tabID)
      return i;
  return -1;
}

GTabbedPanel::Page& GTabbedPanel::getTab(int index) const
{
  checkIndex(index);
  return pages.get(index);
}

GWindow& GTabbedPanel::getTabPanel(int index) const
{
  checkIndex(index);
  GWindow* client = pages.get(index).getClientWindow();
  // addTab accepts a null client, so an existing page may have no window to return. Such a page
  // still counts in getComponentCount, so a loop over the components can meet this throw.
  if (client == nullptr)
    gthrow_(GIllegalArgumentException(GString("Tab has no panel: \"%s\"", GVArgs(pages.get(index).getID()))));
  return *client;
}

GWindow& GTabbedPanel::getTabPanel(const GString& tabID) const
{
  const int index = getTabIndex(tabID);
  if (index < 0)
    gthrow_(GIllegalArgumentException(GString("Unknown tab: \"%s\"", GVArgs(tabID))));
  return getTabPanel(index);
}

GWindow& GTabbedPanel::getComponentByIndex(int index)
{
  return getTabPanel(index);
}

GWindow& GTabbedPanel::getComponentByID(const GString& id)
{
  return getTabPanel(id);
}

void GTabbedPanel::activateTab(int index)
{
  // The index is tested before the page ID is read. activeTabIndex is not set here; it follows
  // when the notebook reports the turn to onControl.
  checkIndex(index);
  (void)peer.sendMessage(BKM_TURNTOPAGE, MPFROMLONG(pages.get(index).getPageID()), 0);
}

void GTabbedPanel::activateTab(const GString& tabID)
{
  const int index = getTabIndex(tabID);
  if (index < 0)
    gthrow_(GIllegalArgumentException(GString("Unknown tab: \"%s\"", GVArgs(tabID))));
  activateTab(index);
}

void GTabbedPanel::addTab(const GString& tabID, const GString& text, const GString& hint, const GString&,
                          GWindow* client, bool autoDelete)
{
  // Tested before anything is inserted, so a refused ID leaves the notebook and the list as they
  // were.
  if (getTabIndex(tabID) >= 0)
    gthrow_(GIllegalArgumentException(GString("Tab-ID is already in use: \"%s\"", GVArgs(tabID))));
  const GString tabText = GStringl::LoadText(text.cstring(), LT_PREFER_TEXT, 0);
  GString tabHint = GStringl::LoadText(hint.cstring(), LT_PREFER_HINT, 0);
  if (tabHint.isEmpty())
    tabHint = GStringl::LoadText(text.cstring(), LT_PREFER_HINT, 0);
  // BKA_LAST appends the page, just as pages.add does below, which keeps an index in the list
  // equal to the position in the notebook.
  const ULONG pageID = LONGFROMMR(
      peer.sendMessage(BKM_INSERTPAGE, 0, MPFROM2SHORT(BKA_MAJOR | BKA_STATUSTEXTON | BKA_AUTOPAGESIZE, BKA_LAST)));
  // Zero is the notebook's sign of failure. No Page exists yet at this point, so the client is
  // still the caller's to free.
  if (pageID == 0)
    gthrow_(GSystemErrorLevelException("Error creating tab."));
  Page* page = new Page(pageID, tabID, tabText, tabHint, client, autoDelete);
  pages.add(page, true);
  // The notebook shows its first page without a notice of the turn.
  if (activeTabIndex < 0)
    activeTabIndex = pages.getCount() - 1;
  // The status line would only repeat the tab.
  if (page->getHint() == page->getText())
    page->setHint(GString::Empty);
  (void)peer.sendMessage(BKM_SETTABTEXT, MPFROMLONG(pageID), MPFROMP(page->getText().cstring()));
  (void)peer.sendMessage(BKM_SETSTATUSLINETEXT, MPFROMLONG(pageID), MPFROMP(page->getHint().cstring()));
  (void)peer.sendMessage(BKM_SETPAGEWINDOWHWND, MPFROMLONG(pageID),
                         MPFROMHWND(client != nullptr ? client->getHWND() : NULLHANDLE));
}

GDialogPanel& GTabbedPanel::addDialogTab(const GString& dialogID, GDialogMessageHandler* handler, const GString& tabID,
                                         const GString& text, const GString& hint)
{
  GResourceTable* table = getResourceTable();
  // A missing table and an unknown ID are treated alike. This test stands outside the try block,
  // so its exception keeps its own type, while failures further down are wrapped.
  GDialogResource* resource = table != nullptr ? table->getDialogResource(dialogID) : nullptr;
  if (resource == nullptr)
    gthrow_(GNoSuchResourceException(GString("No such dialog resource: \"%s\"", GVArgs(dialogID))));
  const GString id = tabID.isEmpty() ? dialogID : tabID;
  GDialogPanel* ownerPanel = getParentDialogPanel();
  try {
    // Before the panel is built: its window would take the name first.
    if (getTabIndex(id) >= 0)
      gthrow_(GIllegalArgumentException(GString("Tab-ID is already in use: \"%s\"", GVArgs(id))));
    if (ownerPanel == nullptr)
      gthrow_(GIllegalStateException("A tabbed panel outside a dialog has no dialog tabs."));
    // The pointer owns the panel until addTab has returned. If the notebook gives no page, the
    // panel is destroyed during unwinding; on success the Page, added with autoDelete, deletes it
    // later, and release() keeps it from being deleted twice.
    std::unique_ptr<GDialogPanel> panel(new GDialogPanel(*ownerPanel, peer, id, GString::Empty, handler, *resource));
    addTab(id, text.isEmpty() ? resource->getText() : text, hint, GString::Empty, panel.get(), true);
    return *panel.release();
  } catch (GException& e) {
    GString message("Error adding tab: \"%s\". Message is: ", GVArgs(dialogID));
    message += e.getMessage();
    gthrow_(GAddComponentException(message.cstring()));
  } catch (std::exception& e) {
    GString message("Error adding tab: \"%s\". Message is: ", GVArgs(dialogID));
    message += GString(e.what());
    gthrow_(GAddComponentException(message.cstring()));
  }
}

void GTabbedPanel::removeTab(int index)
{
  checkIndex(index);
  // The notebook turns to another page when the top one goes; that turn is
  // no change of the value.
  const int active = activeTabIndex;
  // The delete may send BKN_PAGESELECTED straight back into onControl, which would overwrite
  // activeTabIndex. That is why the index is saved before and put back afterwards.
  enterCtrlChangedFilter();
  (void)peer.sendMessage(BKM_DELETEPAGE, MPFROMLONG(pages.get(index).getPageID()), MPFROMSHORT(BKA_SINGLE));
  exitCtrlChangedFilter();
  activeTabIndex = active;
  // The page leaves the list last: its ID was needed for the message above, and its destructor may
  // delete the client window.
  pages.remove(index);
}

GString GTabbedPanel::queryValue() const
{
  // Before the first page is added this is "-1", which changeValue can parse but activateTab
  // rejects as an index.
  return GInteger::ToString(activeTabIndex);
}

void GTabbedPanel::changeValue(const GString& value, bool notify)
{
  int index;
  try {
    index = GInteger::ParseInt(value, 0);
  } catch (GNumberFormatException&) {
    gthrow_(GIllegalArgumentException(value.cstring()));
  }
  changeValueFiltered([&] { activateTab(index); }, notify);
}

void GTabbedPanel::setEnabled(bool enable, bool repaint)
{
  peer.setEnabled(enable, false);
  GWindow::setEnabled(enable, repaint);
}

void GTabbedPanel::setOily(bool flag)
{
  peer.setOily(flag);
  GWindow::setOily(flag);
}

bool GTabbedPanel::onControl(int ctrlID, int notifyID, MPARAM param)
{
  if (ctrlID != peer.getWindowID())
    return false;
  if (notifyID == BKN_PAGESELECTED) {
    const PAGESELECTNOTIFY* psn = static_cast<const PAGESELECTNOTIFY*>(PVOIDFROMMP(param));
    // The notice carries the notebook's page ID, which is translated to an index here. An ID that
    // is not in the list leaves the old index, but the listeners are still called.
    if (psn != nullptr)
      for (int i = 0, n = pages.getCount(); i < n; i++)
        if (pages.get(i).getPageID() == psn->ulPageIdNew) {
          activeTabIndex = i;
          break;
        }
    fireValueChangeListeners();
  }
  return true;
}

bool GTabbedPanel::onKeyDown(const GKeyMessage& key)
{
  const int code = key.getCode();
  const bool previous = code == GKeyMessage::KEY_CTRL_FIRST + GKeyMessage::KEY_PAGEUP - 1;
  const bool next = code == GKeyMessage::KEY_CTRL_FIRST + GKeyMessage::KEY_PAGEDOWN - 1;
  if (!previous && !next)
    return GWindow::onKeyDown(key);
  const int count = pages.getCount();
  if (count > 0) {
    const int current = activeTabIndex < 0 ? 0 : activeTabIndex;
    // With 3 pages, previous from page 0 gives (0 + 3 - 1) % 3 = 2 and next from page 2 gives 3 %
    // 3 = 0. Adding count keeps the left side from going negative, where % would give a negative
    // index.
    activateTab(previous ? (current + count - 1) % count : (current + 1) % count);
  }
  return true;
}
