#ifndef GTABBEDPANEL_H
#define GTABBEDPANEL_H

#include "quor/gui/GWindow.h"
#include "quor/util/GArray.h"

class GDialogPanel;

// The notebook control of dialogs. Its pages are tabs with an ID, a text, a
// hint for the status line and a client window, usually a dialog panel. A
// dialog reaches the pages' panels as the components of the tabbed panel and
// sets and reads the active page as its value.
class GTabbedPanel : public GWindow
{
public:
  enum TabsPos { TOP = 0, BOTTOM = 1 };

  class Page : public GObject
  {
  private:
    ULONG pageID;
    GString tabID;
    GString text;
    GString hint;
    GWindow* client;
    bool autoDelete;

  public:
    Page(ULONG pageID, const GString& tabID, const GString& text, const GString& hint, GWindow* client,
         bool autoDelete);
    virtual ~Page() override;
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    ULONG getPageID() const { return pageID; }
    const GString& getID() const { return tabID; }
    const GString& getText() const { return text; }
    const GString& getHint() const { return hint; }
    void setHint(const GString& hint) { this->hint = hint; }
    GWindow* getClientWindow() const { return client; }
  };

  class Peer : public GWindow
  {
  public:
    GTabbedPanel& owner;
    Peer(GTabbedPanel& owner, TabsPos tabsPos);
    virtual ~Peer() override;
  };

  // The colour of the pages' background.
  static const GColor PageBackground;

private:
  Peer peer;
  int activeTabIndex = -1;
  GArray<Page> pages;

public:
  GTabbedPanel(const GString& name, const GString& constraints, GWindow& parentWin, ULONG winStyle = WS_VISIBLE,
               TabsPos tabsPos = TOP);
  virtual ~GTabbedPanel() override;

  // The value is the active page's index; a value that is no number throws
  // GIllegalArgumentException with the value as its message.
  virtual void changeValue(const GString& value, bool notify = true) override;
  virtual GString queryValue() const override;
  virtual int getComponentCount() const override { return pages.getCount(); }
  virtual GWindow& getComponentByIndex(int index) override;
  virtual GWindow& getComponentByID(const GString& id) override;
  virtual bool isEmpty() const override { return pages.getCount() == 0; }
  virtual void setEnabled(bool enable = true, bool repaint = true) override;
  virtual void setOily(bool flag) override;

  // The text and the hint may be resource keys. Throws
  // GIllegalArgumentException for a tab ID in use.
  void addTab(const GString& tabID, const GString& text, const GString& hint, const GString& unused, GWindow* client,
              bool autoDelete);
  // A page built from the dialog resource; an empty tab ID is the dialog ID
  // and an empty text the resource's. Throws GNoSuchResourceException for an
  // unknown resource and GAddComponentException when the page fails.
  GDialogPanel& addDialogTab(const GString& dialogID, GDialogMessageHandler* handler, const GString& tabID,
                             const GString& text, const GString& hint);
  // The active index stays as it was.
  void removeTab(int index);
  // These throw GArrayIndexOutOfBoundsException for a bad index.
  Page& getTab(int index) const;
  GWindow& getTabPanel(int index) const;
  // Throws GIllegalArgumentException for an ID no page has.
  GWindow& getTabPanel(const GString& tabID) const;
  int getTabIndex(const GString& tabID) const;
  void activateTab(int index);
  void activateTab(const GString& tabID);
  int getActiveTabIndex() const { return activeTabIndex; }
  int getTabCount() const { return pages.getCount(); }
  GWindow& getPeer() const { return const_cast<Peer&>(peer); }

protected:
  virtual bool onControl(int ctrlID, int notifyID, MPARAM param) override;
  // Ctrl+PageUp and Ctrl+PageDown turn the pages round.
  virtual bool onKeyDown(const GKeyMessage& key) override;

private:
  void checkIndex(int index) const;
};

#endif
