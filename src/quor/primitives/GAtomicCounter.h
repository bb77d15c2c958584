#ifndef GATOMICCOUNTER_H
#define GATOMICCOUNTER_H

#include "quor/primitives/GObject.h"

// A counter whose increments and reads run under its own monitor.
template <class T>
class GAtomicCounter : public GObject
{
private:
  T value;

public:
  explicit GAtomicCounter(T initialValue = 0) : value(initialValue) {}
  virtual ~GAtomicCounter() {}

  // Prefix: the new value.
  T operator++()
  {
    GSynchronizer lock(this);
    return ++value;
  }

  // Postfix: the previous value.
  T operator++(int)
  {
    GSynchronizer lock(this);
    return value++;
  }

  T get() const
  {
    GSynchronizer lock(const_cast<GAtomicCounter*>(this));
    return value;
  }

  operator T() const { return get(); }
};

#endif
