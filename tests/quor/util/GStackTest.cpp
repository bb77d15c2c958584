/*
 * Checks a stack of object pointers in which each entry carries its own ownership flag. The tests
 * push elements, take them off with pop or let the stack die, and then look at who was deleted. An
 * element given a journal adds its value there when it is destroyed, so number and order of
 * deletions can be compared. The journal is declared before the stack because the stack's
 * destructor still causes entries in it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CountedObject.h"
#include "quor/exceptions/GArrayIndexOutOfBoundsException.h"
#include "quor/util/GStack.h"

TEST(GStackTest, TopIsTheLastPushedElement)
{
  GStack<CountedObject> stack(2);
  stack.push(new CountedObject(1, nullptr));
  stack.push(new CountedObject(2, nullptr));
  stack.push(new CountedObject(3, nullptr));
  EXPECT_EQ(stack.top().value, 3);
  EXPECT_EQ(stack.getCount(), 3);
  // Growth uses a third plus one: 2 grows to 3.
  EXPECT_EQ(stack.getAllocatedSize(), 3);
}

TEST(GStackTest, EmptyStackTopThrowsAndPopGivesNull)
{
  GStack<CountedObject> stack(4);
  EXPECT_THROW(stack.top(), GArrayIndexOutOfBoundsException);
  EXPECT_EQ(stack.pop(true), nullptr);
  EXPECT_EQ(stack.pop(false), nullptr);
}

TEST(GStackTest, PopWithDestroyDeletesOwnedElementsOnly)
{
  std::vector<int> journal;
  // An automatic object, so it must be pushed with false; a delete by the stack would hit memory
  // that is not from new.
  CountedObject kept(1, &journal);
  GStack<CountedObject> stack(4);
  stack.push(&kept, false);
  stack.push(new CountedObject(2, &journal), true);
  EXPECT_EQ(stack.pop(true), nullptr);
  EXPECT_EQ(journal, std::vector<int>{2});
  EXPECT_EQ(stack.pop(true), nullptr);
  EXPECT_EQ(journal, std::vector<int>{2});
  EXPECT_TRUE(stack.isEmpty());
}

TEST(GStackTest, PopWithoutDestroyHandsTheElementToTheCaller)
{
  std::vector<int> journal;
  CountedObject* popped = nullptr;
  {
    GStack<CountedObject> stack(4);
    stack.push(new CountedObject(1, &journal), true);
    stack.push(new CountedObject(2, &journal), true);
    popped = stack.pop(false);
    ASSERT_NE(popped, nullptr);
    EXPECT_EQ(popped->value, 2);
    EXPECT_EQ(stack.top().value, 1);
  }
  // Only element 1 was still on the stack when the block ended; element 2 left it with pop(false)
  // and lives until the delete below.
  EXPECT_EQ(journal, std::vector<int>{1});
  delete popped;
  EXPECT_EQ(journal, (std::vector<int>{1, 2}));
}

TEST(GStackTest, DestructorDeletesOwnedElementsFromTheTopDown)
{
  std::vector<int> journal;
  CountedObject kept(0, &journal);
  {
    GStack<CountedObject> stack(2);
    stack.push(new CountedObject(1, &journal), true);
    stack.push(&kept, false);
    stack.push(new CountedObject(2, &journal), true);
    stack.push(new CountedObject(3, &journal), true);
  }
  // The unowned 0 between the owned elements is missing here, and the flags have survived growth
  // from the initial capacity of 2.
  EXPECT_EQ(journal, (std::vector<int>{3, 2, 1}));
}
