/*
 * Keeps values in one heap array, with count used slots in front and spare room behind them.
 * Adding fills the spare room and moves to a larger array when it runs out; reading is checked
 * against count, not capacity. Removing closes the gap and resets the freed slots, while the room
 * stays allocated. A reference from get() dangles once the array has moved.
 */
#ifndef GVECTOR_H
#define GVECTOR_H

#include <memory>

#include "quor/exceptions/GArrayIndexOutOfBoundsException.h"
#include "quor/primitives/GObject.h"

// A growable array of plain values (integers, pointers). It owns its buffer
// only; what a pointer value points to is never deleted here.
template <class T>
class GVector : public GObject
{
private:
  int count = 0;
  int capacity;
  int initialSize;
  int incremental;
  std::unique_ptr<T[]> items;

public:
  explicit GVector(int initial = 64, int incremental = -3)
      : capacity(initial > 0 ? initial : 64), initialSize(capacity), incremental(incremental), items(new T[capacity])
  {}

  GVector(const GVector<T>& src)
      : GObject(), count(src.count), capacity(src.capacity), initialSize(src.initialSize), incremental(src.incremental),
        items(new T[src.capacity])
  {
    for (int i = 0; i < count; i++)
      items[i] = src.items[i];
  }

  GVector<T>& operator=(const GVector<T>& src)
  {
    if (this != &src) {
      // The old values are dropped first, so that ensureCapacity() has nothing to copy.
      count = 0;
      ensureCapacity(src.count);
      for (int i = 0; i < src.count; i++)
        items[i] = src.items[i];
      count = src.count;
    }
    return *this;
  }

  virtual ~GVector() override = default;

  int getCount() const { return count; }
  bool isEmpty() const { return count <= 0; }
  int getAllocatedSize() const { return capacity; }

  void add(T value)
  {
    if (count >= capacity)
      grow();
    items[count++] = value;
  }

  T& get(int index) const
  {
    if (index < 0 || index >= count)
      gthrow_(GArrayIndexOutOfBoundsException(""));
    return items[index];
  }

  T& operator[](int index) const { return get(index); }

  // Removes up to num values from index on; a range past the end is cut there.
  // A negative index is refused.
  void remove(int index, int num = 1)
  {
    if (num <= 0)
      return;
    if (index < 0)
      gthrow_(GArrayIndexOutOfBoundsException(""));
    if (index >= count)
      return;
    // Compared this way because index + num could overflow.
    if (num > count - index)
      num = count - index;
    // With 5 values, removing 2 from index 1 moves slots 3 and 4 to 1 and 2.
    for (int i = index + num; i < count; i++)
      items[i - num] = items[i];
    count -= num;
    for (int i = count; i < count + num; i++)
      items[i] = T();
  }

  void removeAll() { remove(0, count); }

  void ensureCapacity(int newCapacity)
  {
    if (newCapacity <= capacity)
      return;
    std::unique_ptr<T[]> grown(new T[newCapacity]);
    for (int i = 0; i < count; i++)
      grown[i] = items[i];
    items = std::move(grown);
    capacity = newCapacity;
  }

private:
  void grow()
  {
    // A negative step grows by a fraction: with -3, 64 becomes 64 + 21 + 1 = 86. The added 1 lets
    // a capacity of 1 grow too.
    if (incremental < 0)
      ensureCapacity(capacity + capacity / -incremental + 1);
    else if (incremental == 0)
      ensureCapacity(capacity + 64);
    else
      ensureCapacity(capacity + incremental);
  }
};

#endif
