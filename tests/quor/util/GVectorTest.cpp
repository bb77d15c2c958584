/*
 * Checks a growing array that stores its elements by value: capacity rules, bounds checks,
 * removal, copying and explicit reservation. The tests fill a vector with known numbers and
 * compare either the allocated size or the remaining values, which valuesOf collects into a
 * standard vector. Pointer elements are tested with a journal that would show a deletion.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CountedObject.h"
#include "quor/exceptions/GArrayIndexOutOfBoundsException.h"
#include "quor/util/GVector.h"

namespace {

std::vector<int> valuesOf(const GVector<int>& vector)
{
  std::vector<int> values;
  for (int i = 0; i < vector.getCount(); i++)
    values.push_back(vector.get(i));
  return values;
}

}  // namespace

TEST(GVectorTest, InitialSizeOfZeroOrLessGives64)
{
  EXPECT_EQ(GVector<int>(0, -3).getAllocatedSize(), 64);
  EXPECT_EQ(GVector<int>(-5, -3).getAllocatedSize(), 64);
  EXPECT_EQ(GVector<int>(7, -3).getAllocatedSize(), 7);
}

TEST(GVectorTest, GrowthFollowsTheIncrementRule)
{
  struct Case {
    int initial;
    int incremental;
    std::vector<int> capacities;
  };
  // A negative increment -n adds the size divided by n, plus one: 25 + 8 + 1 = 34, then 34 + 11 +
  // 1 = 46. A positive one is added as it is, 5 + 10 = 15, and zero adds 64.
  const Case cases[] = {
      {25, -3, {25, 34, 46, 62}},
      {50, -2, {50, 76}},
      {5, 10, {5, 15}},
      {1, 0, {1, 65}},
  };
  for (const Case& c : cases) {
    GVector<int> vector(c.initial, c.incremental);
    std::vector<int> capacities{vector.getAllocatedSize()};
    for (size_t step = 1; step < c.capacities.size(); step++) {
      // Fills the vector exactly to its capacity, so that the one add after the loop causes a
      // single growth step.
      while (vector.getCount() < vector.getAllocatedSize())
        vector.add(vector.getCount());
      vector.add(vector.getCount());
      capacities.push_back(vector.getAllocatedSize());
    }
    EXPECT_EQ(capacities, c.capacities) << "initial " << c.initial << ", increment " << c.incremental;
    for (int i = 0; i < vector.getCount(); i++)
      ASSERT_EQ(vector[i], i);
  }
}

TEST(GVectorTest, GetOutsideTheValuesThrowsWithEmptyMessage)
{
  GVector<int> vector(4, -3);
  vector.add(10);
  // Index 1 is just past the only value, and 4 is past the capacity as well. The limit is the
  // count, not the allocated size.
  for (int index : {-1, 1, 4}) {
    try {
      vector.get(index);
      FAIL() << "get accepted index " << index;
    } catch (const GArrayIndexOutOfBoundsException& e) {
      EXPECT_TRUE(e.getMessage().isEmpty());
    }
  }
  vector.get(0) = 11;
  EXPECT_EQ(vector[0], 11);
}

TEST(GVectorTest, RemoveCutsTheRangeAtTheEnd)
{
  struct Case {
    int index;
    int count;
    std::vector<int> remaining;
  };
  // A count that reaches too far is cut, and a start past the end removes nothing. Only a negative
  // index throws, as checked below.
  const Case cases[] = {
      {2, 10, {0, 1}}, {7, 1, {0, 1, 2, 3, 4}}, {1, 0, {0, 1, 2, 3, 4}}, {1, 2, {0, 3, 4}}, {0, 5, {}},
  };
  for (const Case& c : cases) {
    GVector<int> vector(5, -3);
    for (int i = 0; i < 5; i++)
      vector.add(i);
    vector.remove(c.index, c.count);
    EXPECT_EQ(valuesOf(vector), c.remaining) << "remove(" << c.index << ", " << c.count << ")";
  }
  GVector<int> vector(5, -3);
  vector.add(1);
  EXPECT_THROW(vector.remove(-1, 1), GArrayIndexOutOfBoundsException);
  EXPECT_EQ(vector.getCount(), 1);
}

TEST(GVectorTest, PointerValuesAreNeverDeleted)
{
  std::vector<int> journal;
  CountedObject object(1, &journal);
  {
    GVector<CountedObject*> vector(2, -3);
    vector.add(&object);
    vector.add(&object);
    // The third add exceeds the capacity of 2, so moving to a larger array is covered too.
    vector.add(&object);
    vector.remove(0, 1);
  }
  EXPECT_TRUE(journal.empty());
}

TEST(GVectorTest, CopyIsIndependentOfItsSource)
{
  GVector<int> source(2, -3);
  source.add(1);
  source.add(2);
  GVector<int> copy(source);
  source.get(0) = 9;
  source.add(3);
  EXPECT_EQ(valuesOf(copy), (std::vector<int>{1, 2}));

  GVector<int> assigned(1, -3);
  assigned.add(5);
  // The target has room for one value and must take over three, replacing its old 5.
  assigned = source;
  EXPECT_EQ(valuesOf(assigned), (std::vector<int>{9, 2, 3}));
}

TEST(GVectorTest, EnsureCapacityGrowsExactlyAndNeverShrinks)
{
  GVector<int> vector(8, -3);
  vector.add(4);
  vector.ensureCapacity(3);
  EXPECT_EQ(vector.getAllocatedSize(), 8);
  // The request is met exactly; the increment rule would have given 8 + 2 + 1 = 11.
  vector.ensureCapacity(100);
  EXPECT_EQ(vector.getAllocatedSize(), 100);
  EXPECT_EQ(vector[0], 4);
}
