#ifndef GARRAY_H
#define GARRAY_H

#include <memory>

#include "quor/util/GArrayImpl.h"

// A growable array of GObject-derived elements. Each element is owned or not as
// chosen when it is added; owned elements die when removed or with the array.
template <class T>
class GArray : public GArrayImpl
{
public:
  explicit GArray(int initial = 64, int incremental = -3) : GArrayImpl(initial, incremental) {}

  // A deep copy: every element is copied with T's copy constructor and owned.
  GArray(const GArray<T>& src) : GArrayImpl(src.getCount(), src.getIncremental()) { copyElementsFrom(src); }

  // Replaces the contents by owned copies of the source's elements.
  GArray<T>& operator=(const GArray<T>& src)
  {
    if (this != &src) {
      removeAll();
      ensureCapacity(src.getCount());
      copyElementsFrom(src);
    }
    return *this;
  }

  virtual ~GArray() override = default;

  void add(T* obj, bool autoDelete = true) { addImpl(obj, autoDelete); }
  void insert(T* obj, int index, bool autoDelete = true) { insertImpl(obj, index, autoDelete); }
  void remove(int index, int count = 1, bool destroy = true) { removeImpl(index, count, destroy); }

  T& get(int index) const { return static_cast<T&>(getImpl(index)); }
  T& operator[](int index) const { return get(index); }

  // Replaces the element at index; the old one is deleted when it was owned.
  void set(int index, T* obj, bool autoDelete = true) { setImpl(index, obj, autoDelete); }

  // Takes the element out of the array without deleting it; the caller owns it.
  T* detach(int index) { return static_cast<T*>(detachImpl(index)); }

  bool isOwned(int index) const { return isOwnedImpl(index); }

private:
  void copyElementsFrom(const GArray<T>& src)
  {
    for (int i = 0, n = src.getCount(); i < n; i++) {
      std::unique_ptr<T> copy(new T(src.get(i)));
      addImpl(copy.get(), true);
      copy.release();
    }
  }
};

#endif
