#ifndef GLISTSELECTIONLISTENERS_H
#define GLISTSELECTIONLISTENERS_H

#include <utility>
#include <vector>

#include "quor/gui/GListSelectionListener.h"

// The selection listeners of a list, each once; an owned one is deleted by
// clear() or with the set.
class GListSelectionListeners
{
  struct Listener {
    GListSelectionListener* listener;
    bool owned;
  };
  std::vector<Listener> listeners;

public:
  GListSelectionListeners() = default;
  ~GListSelectionListeners() { clear(); }
  GListSelectionListeners(const GListSelectionListeners&) = delete;
  GListSelectionListeners& operator=(const GListSelectionListeners&) = delete;

  void add(GListSelectionListener* listener, bool autoDelete)
  {
    if (listener == nullptr)
      return;
    for (const Listener& l : listeners)
      if (l.listener == listener)
        return;
    listeners.push_back(Listener{listener, autoDelete});
  }

  // Deletes the owned listeners; none of them hears anything after.
  void clear()
  {
    const std::vector<Listener> gone = std::move(listeners);
    listeners.clear();
    for (const Listener& l : gone)
      if (l.owned)
        delete l.listener;
  }

  // Tells each listener of the moment: a copy, for a listener may add
  // another while it hears.
  void fire(void (GListSelectionListener::*event)(GAbstractListBox&), GAbstractListBox& list) const
  {
    const std::vector<Listener> current = listeners;
    for (const Listener& l : current)
      (l.listener->*event)(list);
  }
};

#endif
