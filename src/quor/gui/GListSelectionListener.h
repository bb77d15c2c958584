#ifndef GLISTSELECTIONLISTENER_H
#define GLISTSELECTIONLISTENER_H

#include "quor/gui/GAbstractListBox.h"

// Hears the selection of a list. Without a GObject base, so that a window can
// listen to its own list.
class GListSelectionListener
{
public:
  virtual ~GListSelectionListener() = default;
  virtual void onListBoxSelectionChanged(GAbstractListBox& listBox) = 0;
  virtual void onListBoxSelectionChangedByCharKey(GAbstractListBox& listBox) = 0;
  virtual void onListBoxSelectionDblClick(GAbstractListBox& listBox) = 0;
};

#endif
