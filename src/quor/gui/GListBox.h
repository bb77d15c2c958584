#ifndef GLISTBOX_H
#define GLISTBOX_H

#include <vector>

#include "quor/gui/GListSelectionListener.h"
#include "quor/gui/GListSelectionListeners.h"
#include "quor/gui/GWindow.h"
#include "quor/util/GArray.h"

class GIcon;

// The list control over the system list box. The library keeps the items and
// draws every row itself (text, icon, and a tick box in a multiple-selection
// list); the system list holds only their addresses, in the same order.
class GListBox : public GWindow, public GAbstractListBox
{
public:
  class Peer : public GWindow
  {
  public:
    GListBox& owner;
    Peer(GListBox& owner, bool multipleSelection);
    virtual ~Peer() override;

  protected:
    virtual bool onKeyDown(const GKeyMessage& key) override;
    virtual void onFocusKill() override;
  };

  // The selected row of a single-selection list.
  static const GColor SelectedBackground;
  // The tick box drawn when the tick icons are missing.
  static constexpr int DefaultTickSize = 14;

private:
  GArray<GListBoxItem> items;
  GListSelectionListeners listeners;
  // Both only grow.
  int tallestIconHeight = 0;
  int widestItemWidth = 0;
  bool multipleSelection;
  int lastReportedSelection = -1;
  const GIcon* tickOn = nullptr;
  const GIcon* tickOff = nullptr;
  int tickWidth = 0;
  int tickHeight = 0;
  Peer peer;

public:
  GListBox(const GString& name, const GString& constraints, GWindow& parentWin, bool multipleSelection = false,
           ULONG winStyle = WS_VISIBLE, int winOptions = 0);
  virtual ~GListBox() override;

  // The value is the selected index; -1 when none.
  virtual void changeValue(const GString& value, bool notify = true) override;
  virtual GString queryValue() const override;
  virtual int getPreferredHeight() const override;
  virtual int getPreferredWidth() const override;
  virtual void grabFocus(bool force = false) override;
  virtual void setEnabled(bool enable = true, bool repaint = true) override;
  virtual void setOily(bool flag) override;
  virtual MRESULT handleWindowMessage(GWindowMessage& msg) override;
  virtual bool isEmpty() const override { return items.getCount() == 0; }
  // The dialog's GM_CTRLCHANGED, then every listener.
  virtual void sendCtrlChanged() override;

  virtual void addItem(const GString& text, const GString& iconName = GString::Empty, GObject* userData = nullptr,
                       bool autoDelete = false) override;
  virtual void insertItem(int index, const GString& text, const GString& iconName = GString::Empty,
                          GObject* userData = nullptr, bool autoDelete = false) override;
  virtual GListBoxItem& getItem(int index) override;
  virtual void setSelectedIndex(int index) override;
  virtual int getSelectedIndex() const override;
  virtual void setItemText(int index, const GString& text) override;
  virtual void setItemIcon(int index, const GString& iconName) override;
  virtual void setItemTextAndIcon(int index, const GString& text, const GString& iconName) override;
  virtual GString getItemText(int index) const override;
  virtual void setItemUserData(int index, GObject* userData, bool autoDelete) override;
  virtual GObject* getItemUserData(int index) const override;
  virtual bool removeItem(int index) override;
  virtual void removeAllItems() override;
  virtual int getItemCount() const override { return items.getCount(); }

  // Once per object; an owned listener is deleted with the list.
  void addListSelectionListener(GListSelectionListener* listener, bool autoDelete = false);
  // In a single-selection list, false clears the selection only when the
  // item is the selected one.
  void setItemSelected(int index, bool selected);
  bool isItemSelected(int index) const;
  bool isMultipleSelection() const { return multipleSelection; }
  // The larger of the font height and the tallest icon or tick plus 2.
  int getItemHeight() const;
  int getTickWidth() const { return tickWidth; }
  int getTickHeight() const { return tickHeight; }
  // Starting after the selected item and round, the next item whose first
  // character (first non-blank unless c is a blank) is c in any case.
  bool selectItemByCharacter(char c);
  GWindow& getPeer() const { return const_cast<Peer&>(peer); }

protected:
  virtual bool onControl(int ctrlID, int notifyID, MPARAM param) override;
  // The peer lost the focus; the drop-down list of a drop list closes.
  virtual void onPeerFocusKill() {}
  // Enter and Esc in the peer, before the list's own keys.
  virtual bool onPeerKeyDown(const GKeyMessage&) { return false; }
  void fireSelectionChangedByCharKey();
  void fireSelectionDblClick();

private:
  // -1 means the selected item.
  int resolveIndex(int index) const;
  bool isValidIndex(int index) const { return index >= 0 && index < items.getCount(); }
  int computeItemWidth(const GListBoxItem& item) const;
  void updateItemHeight();
  void refreshItem(int index);
  const GIcon* loadIcon(const GString& iconName);
  bool drawItem(OWNERITEM& oi);
};

#endif
