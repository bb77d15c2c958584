/*
 * Keeps elements behind heap-allocated holders in a table of pointers, each holder carrying its
 * own ownership flag. Inserting, removing, growing and sorting move only holder pointers, so
 * elements keep their address and ownership travels with them. Slots below count point to holders,
 * and the rest up to capacity are null.
 */
#include "quor/util/GArrayImpl.h"

#include "quor/exceptions/GArrayIndexOutOfBoundsException.h"
#include "quor/exceptions/GIllegalArgumentException.h"

GArrayImpl::Item::~Item()
{
  if (autoDelete)
    delete data;
}

// The table has at least one slot, while initialSize keeps the number asked for. capacity is
// declared before items in the class, so it is set when the table is allocated.
GArrayImpl::GArrayImpl(int initial, int incremental)
    : capacity(initial > 0 ? initial : 1), initialSize(initial), incremental(incremental), items(new Item*[capacity]())
{}

GArrayImpl::~GArrayImpl()
{
  removeAll();
}

int GArrayImpl::compare2Objects(const GObject& obj1, const GObject& obj2) const
{
  return obj1.compareObj(obj2);
}

int GArrayImpl::indexOf(const GObject* obj) const
{
  for (int i = 0; i < count; i++)
    if (items[i]->data == obj)
      return i;
  return -1;
}

void GArrayImpl::ensureCapacity(int newCapacity)
{
  if (newCapacity <= capacity)
    return;
  std::unique_ptr<Item*[]> grown(new Item*[newCapacity]());
  for (int i = 0; i < count; i++)
    grown[i] = items[i];
  items = std::move(grown);
  capacity = newCapacity;
}

void GArrayImpl::grow()
{
  int newCapacity;
  // A negative increment is a divisor: -3 takes 64 slots to 64 + 21 + 1 = 86. The added 1 lets
  // small tables grow too, as 1 / 3 is 0.
  if (incremental < 0)
    newCapacity = capacity + capacity / -incremental + 1;
  else if (incremental == 0)
    newCapacity = capacity + 64;
  else
    newCapacity = capacity + incremental;
  ensureCapacity(newCapacity);
}

void GArrayImpl::addImpl(GObject* obj, bool autoDelete)
{
  insertImpl(obj, count, autoDelete);
}

void GArrayImpl::insertImpl(GObject* obj, int index, bool autoDelete)
{
  if (obj == nullptr)
    gthrow_(GIllegalArgumentException("Null-objects not supported!"));
  // The limit count + 1 admits index == count, which appends.
  checkIndex(index, count + 1);

  // The holder is made first so that a failed allocation leaves the array as
  // it was and the element with the caller.
  std::unique_ptr<Item> item(new Item(obj, false));
  if (count >= capacity)
    grow();
  for (int i = count; i > index; i--)
    items[i] = items[i - 1];
  // Ownership starts only once nothing more can throw; if grow fails, the holder dies without
  // deleting the caller's element.
  item->autoDelete = autoDelete;
  items[index] = item.release();
  count++;
}

void GArrayImpl::removeImpl(int index, int num, bool destroy)
{
  if (num <= 0)
    return;
  if (index < 0)
    gthrow_(GArrayIndexOutOfBoundsException(""));
  if (index >= count)
    return;
  if (num > count - index)
    num = count - index;

  for (int i = index + num - 1; i >= index; i--) {
    Item* item = items[i];
    items[i] = nullptr;
    if (!destroy)
      item->autoDelete = false;
    delete item;
  }
  // Closes the gap: removing 2 at index 1 of 5 moves slots 3 and 4 to 1 and 2, then nulls 3 and 4.
  for (int i = index + num; i < count; i++)
    items[i - num] = items[i];
  count -= num;
  for (int i = count; i < count + num; i++)
    items[i] = nullptr;
}

void GArrayImpl::removeAll()
{
  removeImpl(0, count, true);
}

GObject& GArrayImpl::getImpl(int index) const
{
  checkIndex(index, count);
  return *items[index]->data;
}

void GArrayImpl::setImpl(int index, GObject* obj, bool autoDelete)
{
  if (obj == nullptr)
    gthrow_(GIllegalArgumentException("Null-objects not supported!"));
  checkIndex(index, count);
  Item* item = items[index];
  // Setting the same object again must not delete it; only the ownership flag changes.
  if (item->autoDelete && item->data != obj)
    delete item->data;
  item->data = obj;
  item->autoDelete = autoDelete;
}

GObject* GArrayImpl::detachImpl(int index)
{
  checkIndex(index, count);
  // Read first, because removeImpl deletes the holder.
  GObject* obj = items[index]->data;
  removeImpl(index, 1, false);
  return obj;
}

bool GArrayImpl::isOwnedImpl(int index) const
{
  checkIndex(index, count);
  return items[index]->autoDelete;
}

void GArrayImpl::checkIndex(int index, int limit) const
{
  if (index < 0 || index >= limit)
    gthrow_(GArrayIndexOutOfBoundsException(""));
}

void GArrayImpl::sortItems(const GComparator& comparator, bool ascending)
{
  if (count > 1)
    quickSort(comparator, ascending, 0, count - 1);
}

void GArrayImpl::quickSort(const GComparator& comparator, bool ascending, int lo, int hi)
{
  // Only the sign of a comparison counts, which keeps the negation of a
  // descending sort clear of INT_MIN.
  auto compare = [&](const GObject& a, const GObject& b) {
    int c = comparator.compare2Objects(a, b);
    int sign = (c > 0) - (c < 0);
    return ascending ? sign : -sign;
  };

  // The smaller part is sorted by recursion and the larger one by the loop,
  // so the stack stays logarithmic even on an adverse order.
  while (lo < hi) {
    int i = lo;
    int j = hi;
    // The pivot is held as the object, not the slot, so swapping holders does not change it.
    const GObject& pivot = *items[lo + (hi - lo) / 2]->data;
    while (j >= i) {
      // Both scans stop at elements equal to the pivot and may swap them, so the sort is not
      // stable.
      while (i < hi && compare(*items[i]->data, pivot) < 0)
        i++;
      while (j > lo && compare(*items[j]->data, pivot) > 0)
        j--;
      if (j >= i) {
        Item* swap = items[i];
        items[i] = items[j];
        items[j] = swap;
        i++;
        j--;
      }
    }

    // Now j < i, and lo..j and i..hi are left to sort. For 3, 1, 2 the pivot is 1, the swap gives
    // 1, 3, 2 with i = 1 and j = 0, and only 1..2 remains.
    bool leftPart = lo < j;
    bool rightPart = i < hi;
    if (leftPart && rightPart) {
      if (j - lo < hi - i) {
        quickSort(comparator, ascending, lo, j);
        lo = i;
      } else {
        quickSort(comparator, ascending, i, hi);
        hi = j;
      }
    } else if (leftPart)
      hi = j;
    else if (rightPart)
      lo = i;
    else
      return;
  }
}
