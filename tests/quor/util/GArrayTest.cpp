/*
 * Checks GArray through its public interface: growth, bounds, removal, ownership, sorting and
 * copying. Most tests fill an array with CountedObject elements. Where deletion matters, the
 * elements share a journal vector that their destructors write to, so comparing the journal shows
 * what was deleted and when. valuesOf reads the surviving contents in index order. A journal must
 * outlive the array and the elements that point to it, so it is declared before them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "CountedObject.h"
#include "quor/exceptions/GArrayIndexOutOfBoundsException.h"
#include "quor/exceptions/GIllegalArgumentException.h"
#include "quor/primitives/GString.h"
#include "quor/util/GArray.h"

namespace {

std::vector<int> valuesOf(const GArray<CountedObject>& array)
{
  std::vector<int> values;
  for (int i = 0; i < array.getCount(); i++)
    values.push_back(array.get(i).value);
  return values;
}

// Fills the array up to its capacity, then adds one more and reports the
// capacity that the addition grew it to; repeated for each growth.
std::vector<int> growthSteps(int initial, int incremental, int steps)
{
  // The first recorded capacity comes from the constructor alone, before any element is added, so
  // it shows how the initial size was corrected.
  GArray<CountedObject> array(initial, incremental);
  std::vector<int> capacities{array.getAllocatedSize()};
  int next = 0;
  for (int step = 0; step < steps; step++) {
    while (array.getCount() < array.getAllocatedSize())
      array.add(new CountedObject(next++, nullptr));
    array.add(new CountedObject(next++, nullptr));
    capacities.push_back(array.getAllocatedSize());
  }
  return capacities;
}

// Orders by value and counts its calls, so a test can prove that no comparison took place. The
// counter is mutable because compare2Objects is const.
class CountingComparator : public GComparator
{
public:
  mutable int calls = 0;
  virtual int compare2Objects(const GObject& obj1, const GObject& obj2) const override
  {
    calls++;
    // The sign of the difference gives the order. The values sorted with this comparator run from
    // 0 to 2999, so the subtraction cannot overflow; values near the int limits could.
    return static_cast<const CountedObject&>(obj1).value - static_cast<const CountedObject&>(obj2).value;
  }
};

}  // namespace

TEST(GArrayTest, GrowthFollowsTheIncrementRule)
{
  struct Case {
    int initial;
    int incremental;
    std::vector<int> capacities;
  };
  // A negative increment -k fits capacity + capacity / k + 1 in integer division: 25 with -3 gives
  // 25 + 8 + 1 = 34, then 34 + 11 + 1 = 46. A positive increment is added as it is, and zero adds
  // 64. An initial size of zero or less starts with one slot.
  const Case cases[] = {
      {25, -3, {25, 34, 46, 62}}, {50, -2, {50, 76}}, {5, 10, {5, 15, 25}}, {0, -3, {1, 2, 3}},
      {0, 0, {1, 65, 129}},       {0, 10, {1, 11}},   {-4, -3, {1, 2}},
  };
  for (const Case& c : cases) {
    // The list includes the starting capacity, so four capacities stand for three growths.
    int steps = static_cast<int>(c.capacities.size()) - 1;
    EXPECT_EQ(growthSteps(c.initial, c.incremental, steps), c.capacities)
        << "initial " << c.initial << ", increment " << c.incremental;
  }
}

TEST(GArrayTest, GrowthKeepsEveryElementInOrder)
{
  // Starting with one slot makes the array grow again and again: 1, 2, 3, 5, 7, 10 and so on up to
  // 205, which takes fifteen growths for 200 elements.
  GArray<CountedObject> array(1, -3);
  for (int i = 0; i < 200; i++)
    array.add(new CountedObject(i, nullptr));
  ASSERT_EQ(array.getCount(), 200);
  for (int i = 0; i < 200; i++)
    EXPECT_EQ(array[i].value, i);
}

TEST(GArrayTest, EnsureCapacityGrowsExactlyAndNeverShrinks)
{
  GArray<CountedObject> array(10, -3);
  array.add(new CountedObject(1, nullptr));
  array.ensureCapacity(5);
  EXPECT_EQ(array.getAllocatedSize(), 10);
  // The increment rule would give 10 + 3 + 1 = 14 here, but an explicit request is met exactly.
  // The earlier request for 5 lies below the capacity and changes nothing.
  array.ensureCapacity(37);
  EXPECT_EQ(array.getAllocatedSize(), 37);
  EXPECT_EQ(array[0].value, 1);
}

TEST(GArrayTest, NullElementIsRefusedAndChangesNothing)
{
  GArray<CountedObject> array(4, -3);
  array.add(new CountedObject(1, nullptr));
  // A try block is used instead of EXPECT_THROW because the message has to be read as well.
  try {
    array.add(nullptr);
    FAIL() << "add accepted a null element";
  } catch (const GIllegalArgumentException& e) {
    EXPECT_TRUE(e.getMessage() == "Null-objects not supported!");
  }
  EXPECT_THROW(array.insert(nullptr, 0), GIllegalArgumentException);
  EXPECT_THROW(array.set(0, nullptr), GIllegalArgumentException);
  EXPECT_EQ(array.getCount(), 1);
  EXPECT_EQ(array[0].value, 1);
}

TEST(GArrayTest, AccessOutsideTheElementsThrowsWithEmptyMessage)
{
  GArray<CountedObject> array(4, -3);
  EXPECT_THROW(array.get(0), GArrayIndexOutOfBoundsException);
  array.add(new CountedObject(1, nullptr));
  array.add(new CountedObject(2, nullptr));
  // The capacity is 4 but the count is 2, so indexes 2 and 3 name slots that are allocated and
  // unused. They must be refused like -1 and 1000: the count is the limit, not the capacity.
  for (int index : {-1, 2, 3, 1000}) {
    try {
      array.get(index);
      FAIL() << "get accepted index " << index;
    } catch (const GArrayIndexOutOfBoundsException& e) {
      EXPECT_TRUE(e.getMessage().isEmpty());
    }
  }
  EXPECT_EQ(array[1].value, 2);
}

TEST(GArrayTest, InsertMovesLaterElementsUpAndRefusesIndexesOutsideTheCount)
{
  GArray<CountedObject> array(2, -3);
  array.add(new CountedObject(1, nullptr));
  array.add(new CountedObject(3, nullptr));
  array.insert(new CountedObject(2, nullptr), 1);
  array.insert(new CountedObject(0, nullptr), 0);
  // Index 4 equals the count at this point, so the insertion appends. The contents went from 1 3
  // to 1 2 3 and then 0 1 2 3, growing past the initial two slots on the way.
  array.insert(new CountedObject(4, nullptr), 4);
  EXPECT_EQ(valuesOf(array), (std::vector<int>{0, 1, 2, 3, 4}));

  std::vector<int> journal;
  // This object lives on the stack and is offered as not owned, so the array must never delete it.
  // With five elements, 5 would be the last valid insert index, and 6 is the first one refused.
  CountedObject outside(9, &journal);
  EXPECT_THROW(array.insert(&outside, 6, false), GArrayIndexOutOfBoundsException);
  EXPECT_THROW(array.insert(&outside, -1, false), GArrayIndexOutOfBoundsException);
  EXPECT_EQ(array.getCount(), 5);
  EXPECT_TRUE(journal.empty());
}

TEST(GArrayTest, RemoveCutsTheRangeAtTheEnd)
{
  struct Case {
    int index;
    int count;
    std::vector<int> remaining;
    std::vector<int> deleted;
  };
  // Removing 10 from index 2 is cut to the three elements that exist, and they are deleted from
  // the highest index down: 4, 3, 2. An index at or past the count, or a count of zero or less,
  // removes nothing and does not throw.
  const Case cases[] = {
      {2, 10, {0, 1}, {4, 3, 2}},  {7, 1, {0, 1, 2, 3, 4}, {}},  {5, 1, {0, 1, 2, 3, 4}, {}},
      {1, 0, {0, 1, 2, 3, 4}, {}}, {1, -2, {0, 1, 2, 3, 4}, {}}, {0, 5, {}, {4, 3, 2, 1, 0}},
      {1, 2, {0, 3, 4}, {2, 1}},
  };
  for (const Case& c : cases) {
    std::vector<int> journal;
    GArray<CountedObject> array(5, -3);
    for (int i = 0; i < 5; i++)
      array.add(new CountedObject(i, &journal));
    array.remove(c.index, c.count, true);
    EXPECT_EQ(valuesOf(array), c.remaining) << "remove(" << c.index << ", " << c.count << ")";
    EXPECT_EQ(journal, c.deleted) << "remove(" << c.index << ", " << c.count << ")";
    // The journal is compared before this call because deleting the leftover elements adds their
    // values to it.
    array.removeAll();
  }
}

TEST(GArrayTest, RemoveRefusesANegativeIndex)
{
  GArray<CountedObject> array(5, -3);
  array.add(new CountedObject(0, nullptr));
  // A negative index throws, whereas an index past the end is quietly ignored by remove.
  EXPECT_THROW(array.remove(-1, 1, true), GArrayIndexOutOfBoundsException);
  EXPECT_EQ(array.getCount(), 1);
}

TEST(GArrayTest, RemoveWithoutDestroyLeavesEvenOwnedObjectsAlive)
{
  std::vector<int> journal;
  CountedObject* owned = new CountedObject(1, &journal);
  {
    GArray<CountedObject> array(4, -3);
    array.add(new CountedObject(0, &journal), true);
    array.add(owned, true);
    // The last argument overrides the ownership given in add. The array gives up the slot without
    // deleting the object, so the caller now has to delete it.
    array.remove(1, 1, false);
    EXPECT_EQ(array.getCount(), 1);
    EXPECT_TRUE(journal.empty());
  }
  // Leaving the block deleted element 0 only; the removed object is still alive and is deleted by
  // hand next.
  EXPECT_EQ(journal, std::vector<int>{0});
  delete owned;
  EXPECT_EQ(journal, (std::vector<int>{0, 1}));
}

TEST(GArrayTest, OwnershipIsChosenPerElement)
{
  std::vector<int> journal;
  // A stack object must not be deleted by the array, so it is added with false below. It is
  // declared outside the block and therefore outlives the array that refers to it.
  CountedObject kept(1, &journal);
  {
    GArray<CountedObject> array(4, -3);
    array.add(new CountedObject(0, &journal), true);
    array.add(&kept, false);
    array.add(new CountedObject(2, &journal), true);
    EXPECT_TRUE(array.isOwned(0));
    EXPECT_FALSE(array.isOwned(1));
    array.removeAll();
    EXPECT_EQ(array.getCount(), 0);
    EXPECT_TRUE(array.isEmpty());
    // removeAll deletes from the end, so 2 comes before 0. The value 1 is absent because its
    // element was not owned.
    EXPECT_EQ(journal, (std::vector<int>{2, 0}));

    // Clearing the journal separates the deletions of removeAll from those of the destructor.
    journal.clear();
    array.add(new CountedObject(3, &journal), true);
    array.add(&kept, false);
  }
  // The destructor deletes the owned element only.
  EXPECT_EQ(journal, std::vector<int>{3});
}

TEST(GArrayTest, SetReplacesAndDeletesTheOldOwnedElementOnly)
{
  std::vector<int> journal;
  GArray<CountedObject> array(4, -3);
  CountedObject* first = new CountedObject(1, &journal);
  array.add(first, true);
  // Storing the same pointer in its own slot must not delete the object, or the array would be
  // left with a dangling pointer.
  array.set(0, first, true);
  EXPECT_TRUE(journal.empty());
  array.set(0, new CountedObject(2, &journal), true);
  EXPECT_EQ(journal, std::vector<int>{1});
  EXPECT_EQ(array[0].value, 2);
}

TEST(GArrayTest, DetachHandsTheElementToTheCaller)
{
  std::vector<int> journal;
  GArray<CountedObject> array(4, -3);
  array.add(new CountedObject(1, &journal), true);
  array.add(new CountedObject(2, &journal), true);
  // detach closes the gap, so the element 2 moves to index 0. Nothing is deleted, and the caller
  // has to delete the returned object.
  CountedObject* detached = array.detach(0);
  EXPECT_EQ(array.getCount(), 1);
  EXPECT_EQ(array[0].value, 2);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(detached->value, 1);
  delete detached;
  EXPECT_THROW(array.detach(1), GArrayIndexOutOfBoundsException);
}

TEST(GArrayTest, IndexOfMatchesIdentityNotEquality)
{
  GArray<CountedObject> array(4, -3);
  CountedObject* a = new CountedObject(7, nullptr);
  CountedObject* b = new CountedObject(7, nullptr);
  array.add(a);
  array.add(b);
  // All three objects are equal by equals(), so a search by value would find this one at index 0.
  // Comparing addresses gives -1. Searching for null also gives -1, without an exception.
  CountedObject equal(7, nullptr);
  EXPECT_EQ(array.indexOf(&equal), -1);
  EXPECT_EQ(array.indexOf(a), 0);
  EXPECT_EQ(array.indexOf(b), 1);
  EXPECT_EQ(array.indexOf(nullptr), -1);
}

TEST(GArrayTest, SortingShortArraysDoesNothing)
{
  CountingComparator comparator;
  GArray<CountedObject> array(4, -3);
  // With fewer than two elements there is no pair to compare, so the comparator must stay unused.
  array.sortItems(comparator, true);
  array.add(new CountedObject(5, nullptr));
  array.sortItems(comparator, false);
  EXPECT_EQ(comparator.calls, 0);
  EXPECT_EQ(valuesOf(array), std::vector<int>{5});
}

TEST(GArrayTest, SortDescendingNegatesTheComparator)
{
  CountingComparator comparator;
  GArray<CountedObject> array(4, -3);
  for (int v : {3, 1, 2})
    array.add(new CountedObject(v, nullptr));
  array.sortItems(comparator, false);
  EXPECT_EQ(valuesOf(array), (std::vector<int>{3, 2, 1}));
  // The second sort starts from fully descending contents, so it has to reverse them.
  array.sortItems(comparator, true);
  EXPECT_EQ(valuesOf(array), (std::vector<int>{1, 2, 3}));
}

TEST(GArrayTest, SortByTheArrayItselfUsesTheObjectsOwnOrder)
{
  GArray<CountedObject> array(4, -3);
  for (int v : {4, -2, 9, 0})
    array.add(new CountedObject(v, nullptr));
  // The array itself is passed as the comparator, and the outcome follows
  // CountedObject::compareObj. Without a second argument the sort is ascending.
  array.sortItems(array);
  EXPECT_EQ(valuesOf(array), (std::vector<int>{-2, 0, 4, 9}));
}

TEST(GArrayTest, SortMovesHoldersWithTheirOwnership)
{
  std::vector<int> journal;
  CountedObject kept(1, &journal);
  CountingComparator comparator;
  {
    GArray<CountedObject> array(4, -3);
    array.add(new CountedObject(3, &journal), true);
    array.add(&kept, false);
    array.add(new CountedObject(2, &journal), true);
    array.sortItems(comparator, true);
    // The unowned element moved from index 1 to index 0 and took its flag along. Had the flags
    // stayed in place, index 0 would count as owned and the array would delete a stack object.
    EXPECT_FALSE(array.isOwned(0));
    EXPECT_TRUE(array.isOwned(1));
  }
  // Sorting the journal keeps the check independent of the order in which the destructor deletes.
  std::sort(journal.begin(), journal.end());
  EXPECT_EQ(journal, (std::vector<int>{2, 3}));
}

TEST(GArrayTest, SortOrdersLargeArraysWithDuplicatesAndPresortedRuns)
{
  // The fixed seed gives the same input on each run. Taking the remainder by 10 leaves only ten
  // distinct values, so 500 elements contain many duplicates.
  std::mt19937 random(12345);
  std::vector<std::vector<int>> inputs;
  for (int size : {2, 3, 17, 500}) {
    std::vector<int> values;
    for (int i = 0; i < size; i++)
      values.push_back(static_cast<int>(random() % 10));
    inputs.push_back(values);
  }
  std::vector<int> ascending(3000);
  for (int i = 0; i < 3000; i++)
    ascending[i] = i;
  // Ascending, descending and all-equal inputs are the classic bad cases for a simple quicksort,
  // where partitions become lopsided and recursion deep.
  inputs.push_back(ascending);
  inputs.push_back(std::vector<int>(ascending.rbegin(), ascending.rend()));
  inputs.push_back(std::vector<int>(1000, 4));

  CountingComparator comparator;
  for (const std::vector<int>& input : inputs) {
    for (bool up : {true, false}) {
      // A fresh array for each direction makes both sorts start from the original input order.
      GArray<CountedObject> array(16, -3);
      for (int v : input)
        array.add(new CountedObject(v, nullptr));
      array.sortItems(comparator, up);
      std::vector<int> expected = input;
      if (up)
        std::sort(expected.begin(), expected.end());
      else
        std::sort(expected.begin(), expected.end(), std::greater<int>());
      EXPECT_EQ(valuesOf(array), expected) << "size " << input.size() << (up ? " ascending" : " descending");
    }
  }
}

TEST(GArrayTest, CopyOwnsNewElements)
{
  GArray<GString>* source = new GArray<GString>(10, -2);
  source->add(new GString("alpha"));
  GString shared("beta");
  source->add(&shared, false);

  GArray<GString> copy(*source);
  // The copy is sized to the two elements, not to the source's capacity of 10, but it keeps the
  // increment.
  EXPECT_EQ(copy.getAllocatedSize(), 2);
  EXPECT_EQ(copy.getIncremental(), -2);
  // The source goes before the copy is read, so shared pointers would show up as use of freed
  // memory.
  delete source;

  ASSERT_EQ(copy.getCount(), 2);
  EXPECT_TRUE(copy[0] == "alpha");
  EXPECT_TRUE(copy[1] == "beta");
  // The source did not own this element, but the copy made its own object and so must own it.
  EXPECT_TRUE(copy.isOwned(1));
  EXPECT_NE(&copy[1], &shared);
}

TEST(GArrayTest, CopyOfAnEmptyArrayHasOneSlot)
{
  GArray<GString> source(10, -3);
  GArray<GString> copy(source);
  EXPECT_EQ(copy.getCount(), 0);
  // The capacity is fitted to the count but does not drop to zero.
  EXPECT_EQ(copy.getAllocatedSize(), 1);
}

TEST(GArrayTest, AssignmentReplacesTheContentsByCopies)
{
  std::vector<int> journal;
  GArray<CountedObject> target(4, -3);
  target.add(new CountedObject(1, &journal));
  {
    GArray<CountedObject> source(4, -3);
    source.add(new CountedObject(7, nullptr));
    source.add(new CountedObject(8, nullptr));
    target = source;
    // The old element dies during the assignment. The source elements have no journal, so neither
    // they nor their copies add to it.
    EXPECT_EQ(journal, std::vector<int>{1});
  }
  // The source is already destroyed here, so these values can only come from copies.
  EXPECT_EQ(valuesOf(target), (std::vector<int>{7, 8}));
  // The alias refers to the target itself. An assignment that emptied the target before copying
  // would lose both elements.
  const GArray<CountedObject>& alias = target;
  target = alias;
  EXPECT_EQ(valuesOf(target), (std::vector<int>{7, 8}));
}
