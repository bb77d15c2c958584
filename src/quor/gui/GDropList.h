#ifndef GDROPLIST_H
#define GDROPLIST_H

#include <vector>

#include "quor/gui/GListBox.h"
#include "quor/gui/GMenuCommandBag.h"
#include "quor/gui/GPushButton.h"
#include "quor/gui/GTextEntry.h"
#include "quor/gui/event/GMouseListener.h"

// The drop-down list: a read-only entry that shows the selected item and a
// button at its right; the button, Alt+Up or Alt+Down opens the items in a
// window of their own that floats below (or above) the control. The items
// live in that drop-down list; the value is the selected index.
class GDropList : public GWindow, public GAbstractListBox, public GListSelectionListener
{
public:
  class DropContainer : public GWindow
  {
  public:
    class ListBox : public GListBox
    {
    private:
      // A release in the list closes it; the press is the list's.
      class MouseListener : public GMouseListener
      {
      public:
        ListBox& owner;
        explicit MouseListener(ListBox& owner) : owner(owner) {}
        virtual ~MouseListener() override;
        virtual bool mousePressed(const GMouseEvent& ev) override;
        virtual bool mouseReleased(const GMouseEvent& ev) override;
      };

      MouseListener mouseListener;

    public:
      GDropList& dropList;
      ListBox(GDropList& dropList, DropContainer& container);
      virtual ~ListBox() override;

    protected:
      virtual bool onKeyDown(const GKeyMessage& key) override;
      virtual void onPeerFocusKill() override;
    };

    ListBox listBox;
    DropContainer(GDropList& dropList, GWindow& topLevel);
    virtual ~DropContainer() override;
  };

  class TextEntry : public GTextEntry
  {
  public:
    GDropList& dropList;
    explicit TextEntry(GDropList& dropList);
    virtual ~TextEntry() override;

  protected:
    virtual bool onKeyDown(const GKeyMessage& key) override;
  };

  class Button : public GPushButton
  {
  public:
    GDropList& dropList;
    explicit Button(GDropList& dropList);
    virtual ~Button() override;
  };

private:
  GListSelectionListeners listeners;
  // Set while a selection change has been processed.
  bool selectionHandled = false;
  // From the destructor on: the parts go one by one and must not be reached.
  bool destroying = false;
  DropContainer dropContainer;
  TextEntry textEntry;
  Button button;

  DECLARE_COMMAND_TABLE(GDropList);

public:
  GDropList(const GString& name, const GString& constraints, GWindow& parentWin, ULONG winStyle = WS_VISIBLE,
            int winOptions = 0);
  virtual ~GDropList() override;

  // The value is the selected index; a value that is no number changes
  // nothing.
  virtual void changeValue(const GString& value, bool notify = true) override;
  virtual GString queryValue() const override;
  virtual int getPreferredHeight() const override;
  virtual int getPreferredWidth() const override;
  virtual void grabFocus(bool force = false) override;
  virtual void layout() override;
  virtual void setEnabled(bool enable = true, bool repaint = true) override;
  virtual void setOily(bool flag) override;
  virtual bool isEmpty() const override { return getItemCount() == 0; }

  // The first item added is selected at once.
  virtual void addItem(const GString& text, const GString& iconName = GString::Empty, GObject* userData = nullptr,
                       bool autoDelete = false) override;
  virtual void insertItem(int index, const GString& text, const GString& iconName = GString::Empty,
                          GObject* userData = nullptr, bool autoDelete = false) override;
  virtual GListBoxItem& getItem(int index) override;
  // The text and the notifications follow every call, also for the index
  // that is selected already.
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
  virtual int getItemCount() const override;

  virtual void onListBoxSelectionChanged(GAbstractListBox& listBox) override;
  virtual void onListBoxSelectionChangedByCharKey(GAbstractListBox& listBox) override;
  virtual void onListBoxSelectionDblClick(GAbstractListBox& listBox) override;

  void addListSelectionListener(GListSelectionListener* listener, bool autoDelete = false);
  void cmdDrop(GAbstractCommand* cmd = nullptr);
  bool isDropListVisible() const;
  // Opens or closes the drop-down when the posted request arrives.
  void showDropList(bool show, bool focusEntry);
  // Where the drop-down goes for a control at pos of the given size on a
  // screen of that size (system coordinates, y upwards).
  static GRectangle ComputeDropBounds(const GPoint& pos, const GDimension& size, const GDimension& screen,
                                      int itemCount, int itemHeight, int hScrollHeight);
  // The button's width for a drop list of the given width.
  static int ComputeButtonWidth(int width, int vScrollWidth);

  GTextEntry& getTextEntry() { return textEntry; }
  GPushButton& getButton() { return button; }
  GListBox& getDropListBox() { return dropContainer.listBox; }
  GWindow& getDropContainer() { return dropContainer; }

protected:
  virtual bool onUserMessage(GUserMessage& msg) override;
};

#endif
