#ifndef GABSTRACTLISTBOX_H
#define GABSTRACTLISTBOX_H

#include "quor/gui/GListBoxItem.h"

// The list operations that the list box and the drop list share, so that
// dialog code fills and reads either the same way. An index of -1 means the
// selected item. Without a GObject base: both implementers are windows.
class GAbstractListBox
{
public:
  virtual ~GAbstractListBox() = default;

  virtual void addItem(const GString& text, const GString& iconName = GString::Empty, GObject* userData = nullptr,
                       bool autoDelete = false) = 0;
  virtual void insertItem(int index, const GString& text, const GString& iconName = GString::Empty,
                          GObject* userData = nullptr, bool autoDelete = false) = 0;
  // Throws GArrayIndexOutOfBoundsException for a bad index.
  virtual GListBoxItem& getItem(int index) = 0;
  virtual void setSelectedIndex(int index) = 0;
  // The first selected item, or -1.
  virtual int getSelectedIndex() const = 0;
  virtual void setItemText(int index, const GString& text) = 0;
  // Only when the icon exists.
  virtual void setItemIcon(int index, const GString& iconName) = 0;
  virtual void setItemTextAndIcon(int index, const GString& text, const GString& iconName) = 0;
  // "" for a bad index.
  virtual GString getItemText(int index) const = 0;
  // Data handed over with autoDelete is deleted when the index is bad.
  virtual void setItemUserData(int index, GObject* userData, bool autoDelete) = 0;
  // Null for a bad index.
  virtual GObject* getItemUserData(int index) const = 0;
  // False for a bad index.
  virtual bool removeItem(int index) = 0;
  virtual void removeAllItems() = 0;
  virtual int getItemCount() const = 0;
};
#endif
