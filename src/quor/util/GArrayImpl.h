#ifndef GARRAYIMPL_H
#define GARRAYIMPL_H

#include <memory>

#include "quor/primitives/GObject.h"
#include "quor/util/GComparator.h"

// The untyped body of every GArray<T>: a growable array of pointers to holders,
// each holder deciding on its own whether it owns its element.
class GArrayImpl : public GObject, public GComparator
{
public:
  // Holds one element; destroying an owning holder deletes the element.
  class Item : public GObject
  {
  public:
    GObject* data;
    bool autoDelete;

    Item(GObject* data, bool autoDelete) : data(data), autoDelete(autoDelete) {}
    virtual ~Item() override;
    Item(const Item&) = delete;
    Item& operator=(const Item&) = delete;
  };

private:
  int count = 0;
  int capacity;
  int initialSize;
  int incremental;
  std::unique_ptr<Item*[]> items;

public:
  GArrayImpl(int initial, int incremental);
  virtual ~GArrayImpl() override;

  // An untyped array cannot copy its elements; GArray<T> copies them.
  GArrayImpl(const GArrayImpl&) = delete;
  GArrayImpl& operator=(const GArrayImpl&) = delete;

  // The objects' own order, so that sortItems(*this, ...) sorts by compareObj.
  virtual int compare2Objects(const GObject& obj1, const GObject& obj2) const override;

  int getCount() const { return count; }
  bool isEmpty() const { return count <= 0; }
  int getAllocatedSize() const { return capacity; }
  int getInitialSize() const { return initialSize; }
  int getIncremental() const { return incremental; }

  // Identity, not equality: the first slot holding this very object, or -1.
  int indexOf(const GObject* obj) const;

  void ensureCapacity(int newCapacity);
  void removeAll();
  void sortItems(const GComparator& comparator, bool ascending = true);

protected:
  // These throw GIllegalArgumentException for a null element and
  // GArrayIndexOutOfBoundsException for an index outside 0 to count.
  void addImpl(GObject* obj, bool autoDelete);
  void insertImpl(GObject* obj, int index, bool autoDelete);

  // Removes up to count elements from index on. A range that runs past the end
  // is cut there, so an index at or past the end removes nothing; a negative
  // index throws GArrayIndexOutOfBoundsException.
  void removeImpl(int index, int count, bool destroy);

  // Bounds-checked access to the element at index.
  GObject& getImpl(int index) const;

  // Sets the element of the slot at index, deleting the old one when it was
  // owned and is not the new one.
  void setImpl(int index, GObject* obj, bool autoDelete);

  // Takes the element out of the slot at index without deleting it.
  GObject* detachImpl(int index);

  bool isOwnedImpl(int index) const;

private:
  void grow();
  void quickSort(const GComparator& comparator, bool ascending, int lo, int hi);
  void checkIndex(int index, int limit) const;
};

#endif
