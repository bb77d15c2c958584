/*
 * Checks a pointer holder with an ownership flag, in which copying moves the ownership but leaves
 * the pointer in the source. Several holders may thus point at one object while at most one
 * deletes it. The objects write their value into a journal when they are destroyed, and the tests
 * compare it after assignments and after blocks end. An empty journal means that nothing was
 * deleted yet, and a repeated value would mean a double delete.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "CountedObject.h"
#include "quor/util/aptr.h"

namespace {

class DerivedCounted : public CountedObject
{
public:
  using CountedObject::CountedObject;
};

aptr<CountedObject> MakeCounted(int value, std::vector<int>* journal)
{
  aptr<CountedObject> result(new CountedObject(value, journal));
  return result;
}

}  // namespace

TEST(aptr, EmptyAndNullOwnNothing)
{
  aptr<CountedObject> empty;
  EXPECT_EQ(nullptr, empty.get());
  EXPECT_FALSE(empty.isOwner());
  aptr<CountedObject> null(nullptr);
  EXPECT_EQ(nullptr, null.get());
  EXPECT_FALSE(null.isOwner());
}

TEST(aptr, DeletesItsObjectOnceWhenItDies)
{
  std::vector<int> journal;
  {
    aptr<CountedObject> p(new CountedObject(1, &journal));
    EXPECT_TRUE(p.isOwner());
    EXPECT_EQ(1, p->value);
    EXPECT_EQ(1, (*p).value);
  }
  EXPECT_EQ(std::vector<int>({1}), journal);
}

TEST(aptr, AssignmentMovesOwnershipAndLeavesThePointer)
{
  std::vector<int> journal;
  CountedObject* raw = new CountedObject(1, &journal);
  aptr<CountedObject> b(raw);
  {
    aptr<CountedObject> a;
    a = b;
    EXPECT_EQ(raw, a.get());
    // The source keeps its pointer as a mere observer. It dangles once a, the new owner, dies at
    // the end of the block, so b must not be dereferenced after that.
    EXPECT_EQ(raw, b.get());
    EXPECT_TRUE(a.isOwner());
    EXPECT_FALSE(b.isOwner());
  }
  EXPECT_EQ(std::vector<int>({1}), journal);
}

TEST(aptr, AssignmentToAnOwnerDeletesItsObjectFirst)
{
  std::vector<int> journal;
  aptr<CountedObject> a(new CountedObject(1, &journal));
  aptr<CountedObject> b(new CountedObject(2, &journal));
  a = b;
  // The old object goes during the assignment, not at the end of the scope, since its only owner
  // now holds another one.
  EXPECT_EQ(std::vector<int>({1}), journal);
  EXPECT_EQ(2, a->value);
}

TEST(aptr, AssigningFromANonOwnerTakesNoOwnership)
{
  std::vector<int> journal;
  aptr<CountedObject> owner(new CountedObject(1, &journal));
  aptr<CountedObject> holder;
  holder = owner;  // holder owns, owner only points
  aptr<CountedObject> third;
  third = owner;  // takes the pointer without ownership
  // The ownership flag is copied from the source, not set because a pointer was assigned.
  // Otherwise holder and third would both delete the object.
  EXPECT_FALSE(third.isOwner());
  EXPECT_TRUE(holder.isOwner());
  EXPECT_TRUE(journal.empty());
}

TEST(aptr, SelfAssignmentChangesNothing)
{
  std::vector<int> journal;
  aptr<CountedObject> a(new CountedObject(1, &journal));
  aptr<CountedObject>& alias = a;
  // Deleting the old object before taking over the new one would leave a with a deleted object
  // here.
  a = alias;
  EXPECT_TRUE(a.isOwner());
  EXPECT_EQ(1, a->value);
  EXPECT_TRUE(journal.empty());
}

// Assigning back from an aptr that points at the same object must not delete
// it: the result would be an owner of a deleted object.
TEST(aptr, AssigningTheSameObjectBackKeepsItAlive)
{
  std::vector<int> journal;
  aptr<CountedObject> a(new CountedObject(1, &journal));
  aptr<CountedObject> b;
  b = a;  // b owns, a points
  b = a;  // same object again
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(b.isOwner());
  EXPECT_EQ(1, b->value);
  a = b;  // ownership moves back to a
  EXPECT_TRUE(a.isOwner());
  EXPECT_FALSE(b.isOwner());
  EXPECT_TRUE(journal.empty());
}

TEST(aptr, ReleasedObjectOutlivesTheAptr)
{
  std::vector<int> journal;
  CountedObject* raw;
  {
    aptr<CountedObject> p(new CountedObject(1, &journal));
    // Gives up the ownership only; the pointer stays readable, and the caller has to delete the
    // object.
    raw = p.release();
    EXPECT_FALSE(p.isOwner());
    EXPECT_EQ(raw, p.get());
  }
  EXPECT_TRUE(journal.empty());
  delete raw;
  EXPECT_EQ(std::vector<int>({1}), journal);
}

TEST(aptr, ReturnByValueHandsOwnershipToTheCaller)
{
  std::vector<int> journal;
  {
    aptr<CountedObject> p = MakeCounted(5, &journal);
    EXPECT_TRUE(p.isOwner());
    EXPECT_TRUE(journal.empty());
    aptr<CountedObject> q;
    q = MakeCounted(6, &journal);
    // The temporary returned by MakeCounted is gone by now, and object 6 survived it because q
    // took the ownership.
    EXPECT_TRUE(journal.empty());
  }
  // Locals die in reverse order of declaration, so q deletes 6 before p deletes 5.
  EXPECT_EQ(std::vector<int>({6, 5}), journal);
}

TEST(aptr, DerivedObjectMovesIntoBaseAptr)
{
  std::vector<int> journal;
  {
    aptr<DerivedCounted> derived(new DerivedCounted(3, &journal));
    aptr<CountedObject> base(std::move(derived));
    EXPECT_TRUE(base.isOwner());
    // The move changes the type of the holder but follows the same rule: one owner is left, so 3
    // appears once in the journal.
    EXPECT_FALSE(derived.isOwner());
  }
  EXPECT_EQ(std::vector<int>({3}), journal);
}

TEST(aptr, NothingLeaksWhenAnExceptionPasses)
{
  std::vector<int> journal;
  try {
    aptr<CountedObject> p(new CountedObject(1, &journal));
    throw std::runtime_error("passing");
  } catch (const std::runtime_error&) {}
  // Unwinding destroys p before the handler runs, so the object is deleted although the block was
  // left early.
  EXPECT_EQ(std::vector<int>({1}), journal);
}
