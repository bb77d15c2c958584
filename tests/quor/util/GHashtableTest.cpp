/*
 * Checks a hash table that places entries by probing from a home slot, with the tests choosing
 * each key's hash to force collisions and wrap-around. Lookups use a separate probe object with
 * the same value and hash, so they depend on equality and not on the address. Test objects write
 * their value into a journal when they are deleted, which shows what the table owned and when it
 * let go. The two flags of put() say whether the entry owns its key and its value.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <random>
#include <vector>

#include "CountedObject.h"
#include "quor/exceptions/GIllegalArgumentException.h"
#include "quor/primitives/GString.h"
#include "quor/util/GHashtable.h"

namespace {

using Table = GHashtable<CountedObject, CountedObject>;

// Keys equal by value; the hash is chosen by the test to place them.
CountedObject* key(int value, int hash, std::vector<int>* journal = nullptr)
{
  return new CountedObject(value, journal, hash);
}

// The hash must be the one used for put(), because it decides where the search starts. The probe
// has no journal, so its own end leaves no trace.
bool holds(const Table& table, int value, int hash)
{
  CountedObject probe(value, nullptr, hash);
  return table.containsKey(probe);
}

}  // namespace

TEST(GHashtableTest, ConstructorRefusesBadArguments)
{
  struct Case {
    int capacity;
    float loadFactor;
    const char* message;
  };
  // The capacity is checked first: -1 with load factor 0 reports the capacity. A not-a-number must
  // be refused as well, though it is neither below, equal to nor above 0, so a plain "<= 0" test
  // would let it through.
  const Case cases[] = {
      {-1, 0.75f, "initialCapacity < 0"}, {-1, 0.0f, "initialCapacity < 0"},     {4, 0.0f, "loadFactor <= 0"},
      {4, -0.5f, "loadFactor <= 0"},      {4, std::nanf(""), "loadFactor <= 0"}, {4, 1.5f, "loadFactor > 1"},
      {4, 100.0f, "loadFactor > 1"},
  };
  for (const Case& c : cases) {
    try {
      Table table(c.capacity, c.loadFactor);
      ADD_FAILURE() << "accepted capacity " << c.capacity << ", load factor " << c.loadFactor;
    } catch (const GIllegalArgumentException& e) {
      EXPECT_TRUE(e.getMessage() == c.message) << e.getMessage().cstring();
    }
  }
  // A load factor of exactly 1 is still allowed and makes the threshold equal to the capacity.
  Table full(3, 1.0f);
  EXPECT_EQ(full.getThreshold(), 3);
}

TEST(GHashtableTest, CapacityZeroBecomesOneSlotAndGrowsOnTheFirstPut)
{
  Table table(0, 0.75f);
  EXPECT_EQ(table.getCapacity(), 1);
  // One slot times 0.75 is cut to 0. Growth goes to twice the capacity plus one: 1 to 3 with
  // threshold 2 (from 2.25), then 3 to 7 with threshold 5 (from 5.25).
  EXPECT_EQ(table.getThreshold(), 0);
  table.put(key(1, 1), nullptr);
  EXPECT_EQ(table.getCapacity(), 3);
  EXPECT_EQ(table.getThreshold(), 2);
  table.put(key(2, 2), nullptr);
  EXPECT_EQ(table.getCapacity(), 7);
  EXPECT_EQ(table.getThreshold(), 5);
  EXPECT_EQ(table.getCount(), 2);
  EXPECT_TRUE(holds(table, 1, 1));
  EXPECT_TRUE(holds(table, 2, 2));
}

TEST(GHashtableTest, GrowsOneEntryBelowTheThreshold)
{
  Table table(256, 0.75f);
  EXPECT_EQ(table.getThreshold(), 192);
  for (int i = 0; i < 191; i++)
    table.put(key(i, i * 7919), nullptr);
  EXPECT_EQ(table.getCapacity(), 256);
  // The table grows when the new count would reach the threshold. 191 entries stay below 192, and
  // the next one takes the capacity to 2 * 256 + 1 = 513 with threshold 384 (from 384.75).
  table.put(key(191, 191 * 7919), nullptr);
  EXPECT_EQ(table.getCapacity(), 513);
  EXPECT_EQ(table.getThreshold(), 384);
  EXPECT_EQ(table.getCount(), 192);
  // Growing changes the home slots, so each entry must have been placed anew to be found here.
  for (int i = 0; i < 192; i++)
    ASSERT_TRUE(holds(table, i, i * 7919)) << i;
}

TEST(GHashtableTest, LoadFactorOneStillLeavesAFreeSlot)
{
  // Every key in one probe run: a table without a free slot would loop here.
  Table table(4, 1.0f);
  for (int i = 0; i < 60; i++) {
    table.put(key(i, 42), nullptr);
    // With capacity and threshold 4, the fourth put already grows the table, so the count never
    // catches up with the slots.
    ASSERT_LT(table.getCount(), table.getCapacity());
  }
  for (int i = 0; i < 60; i++)
    ASSERT_TRUE(holds(table, i, 42)) << i;
  // This search walks the whole run of 60 equal hashes and ends only because a free slot follows.
  EXPECT_FALSE(holds(table, 60, 42));
}

TEST(GHashtableTest, PutOfAnEqualKeyReplacesTheEntry)
{
  // Declared before the table, since the table's destructor still deletes objects that write into
  // it.
  std::vector<int> journal;
  Table table(8, 0.75f);
  table.put(key(1, 5, &journal), new CountedObject(100, &journal), true, true);
  table.put(key(1, 5, &journal), new CountedObject(200, &journal), true, true);
  EXPECT_EQ(table.getCount(), 1);
  CountedObject probe(1, nullptr, 5);
  ASSERT_NE(table.get(probe), nullptr);
  EXPECT_EQ(table.get(probe)->value, 200);
  // Sorted, because the order in which the old key and the old value are deleted is left open.
  std::sort(journal.begin(), journal.end());
  EXPECT_EQ(journal, (std::vector<int>{1, 100}));
}

TEST(GHashtableTest, ReplacementKeepsWhatTheNewEntryHolds)
{
  std::vector<int> journal;
  Table table(8, 0.75f);
  CountedObject* k = key(1, 5, &journal);
  CountedObject* v = new CountedObject(100, &journal);
  table.put(k, v, true, true);
  // Old and new entry hold the same two pointers, so replacing must compare them before it deletes
  // anything.
  table.put(k, v, true, true);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(table.get(*k), v);

  // Not owned the second time: the old entry gives them up, the new one keeps
  // them alive, and the caller deletes them.
  CountedObject* unownedValue = new CountedObject(300, &journal);
  // The old entry owned value 100, which the new entry does not hold, so that one is deleted. The
  // key is held by both and survives.
  table.put(k, unownedValue, false, false);
  EXPECT_EQ(journal, std::vector<int>{100});
  table.removeAll();
  EXPECT_EQ(journal, std::vector<int>{100});
  delete k;
  delete unownedValue;
}

TEST(GHashtableTest, OneObjectAsKeyAndValueIsDeletedOnce)
{
  std::vector<int> journal;
  {
    Table table(8, 0.75f);
    CountedObject* both = key(1, 1, &journal);
    // Both flags claim the same pointer, so the entry must notice that key and value are one
    // object or it would delete it twice.
    table.put(both, both, true, true);
  }
  EXPECT_EQ(journal, std::vector<int>{1});
}

TEST(GHashtableTest, NullKeyIsRefused)
{
  Table table(8, 0.75f);
  std::vector<int> journal;
  CountedObject value(1, &journal);
  try {
    table.put(nullptr, &value, true, false);
    FAIL() << "put accepted a null key";
  } catch (const GIllegalArgumentException& e) {
    EXPECT_TRUE(e.getMessage() == "key == null");
  }
  EXPECT_EQ(table.getCount(), 0);
  EXPECT_TRUE(journal.empty());
}

TEST(GHashtableTest, NullValueIsStored)
{
  Table table(8, 0.75f);
  table.put(key(1, 1), nullptr);
  // get() returns null for a stored null as well as for an absent key, so only containsKey() tells
  // them apart.
  EXPECT_TRUE(holds(table, 1, 1));
  CountedObject probe(1, nullptr, 1);
  EXPECT_EQ(table.get(probe), nullptr);
}

TEST(GHashtableTest, RemovalRepairsProbeRunsAcrossTheWrap)
{
  // Seven slots: hashes 5 and 6 fill slots 5 and 6 and wrap to slots 0 and 1.
  const int hashes[] = {5, 6, 5, 6};
  std::vector<int> order{0, 1, 2, 3};
  do {
    // The threshold is 5, so four entries do not grow the table and the slots stay as planned.
    Table table(7, 0.75f);
    for (int i = 0; i < 4; i++)
      table.put(key(i, hashes[i]), nullptr);
    ASSERT_EQ(table.getCapacity(), 7);
    std::vector<bool> present(4, true);
    for (int removed : order) {
      CountedObject probe(removed, nullptr, hashes[removed]);
      // Removing key 0 first empties slot 5, where the search for key 2 begins. Key 2 sits in slot
      // 0, so it is lost unless the removal moves later entries of the run up.
      table.remove(probe);
      present[removed] = false;
      for (int i = 0; i < 4; i++)
        ASSERT_EQ(holds(table, i, hashes[i]), present[i]) << "key " << i << " after removing " << removed;
    }
    EXPECT_EQ(table.getCount(), 0);
  } while (std::next_permutation(order.begin(), order.end()));
}

TEST(GHashtableTest, KeysOfOneHomeSlotStayFindableInEveryRemovalOrder)
{
  std::vector<int> order{0, 1, 2};
  do {
    Table table(11, 0.75f);
    for (int i = 0; i < 3; i++)
      table.put(key(i, 3), nullptr);
    // The keys with hash 3 fill slots 3 to 5, which pushes this one from its home slot 4 to slot
    // 6. A repair may move it back, but never to slot 3, because its search starts at 4.
    table.put(key(9, 4), nullptr);
    std::vector<bool> present(3, true);
    for (int removed : order) {
      CountedObject probe(removed, nullptr, 3);
      table.remove(probe);
      present[removed] = false;
      for (int i = 0; i < 3; i++)
        ASSERT_EQ(holds(table, i, 3), present[i]);
      ASSERT_TRUE(holds(table, 9, 4));
    }
  } while (std::next_permutation(order.begin(), order.end()));
}

TEST(GHashtableTest, AgreesWithAMapUnderHeavyCollisions)
{
  // A fixed seed makes a failing round repeatable.
  std::mt19937 random(99);
  std::vector<int> journal;
  // 48 keys share these hashes, and hash 7 alone gets twelve of them. INT_MIN is included because
  // its absolute value does not fit an int, so a slot number cannot be taken from it that way.
  const int hashOf[] = {0, 1, 2, -1, INT_MIN, INT_MAX, 7, 7};
  auto hashFor = [&](int value) { return hashOf[value % 8]; };
  Table table(0, 0.75f);
  std::map<int, int> model;
  for (int round = 0; round < 4000; round++) {
    int value = static_cast<int>(random() % 48);
    if (random() % 5 < 3) {
      // The payload differs in each round, so a value left over from an earlier put is noticed.
      int payload = 1000 + round;
      table.put(key(value, hashFor(value), &journal), new CountedObject(payload, &journal), true, true);
      model[value] = payload;
    } else {
      CountedObject probe(value, nullptr, hashFor(value));
      table.remove(probe);
      model.erase(value);
    }
    ASSERT_EQ(table.getCount(), static_cast<int>(model.size()));
    if (round % 50 == 0) {
      for (int v = 0; v < 48; v++) {
        CountedObject probe(v, nullptr, hashFor(v));
        auto it = model.find(v);
        CountedObject* found = table.get(probe);
        if (it == model.end())
          ASSERT_EQ(found, nullptr) << v;
        else {
          ASSERT_NE(found, nullptr) << v;
          ASSERT_EQ(found->value, it->second) << v;
        }
      }
    }
  }
  size_t deletedBefore = journal.size();
  table.removeAll();
  // Each remaining entry owned a key and a value, hence two journal entries apiece. Earlier
  // deletions are subtracted.
  EXPECT_EQ(journal.size() - deletedBefore, 2 * model.size());
  EXPECT_EQ(table.getCount(), 0);
}

TEST(GHashtableTest, RemoveOfAnAbsentKeyChangesNothing)
{
  std::vector<int> journal;
  Table table(8, 0.75f);
  table.put(key(1, 1, &journal), new CountedObject(10, &journal), true, true);
  // Same hash as the stored key, so the search meets that key and must tell the two apart by
  // equality.
  CountedObject absent(2, nullptr, 1);
  table.remove(absent);
  EXPECT_EQ(table.getCount(), 1);
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(holds(table, 1, 1));
}

TEST(GHashtableTest, StringKeysAreCopiedAndOwned)
{
  std::vector<int> journal;
  {
    GHashtable<CountedObject, GString> table(0, 0.75f);
    GString name("alpha");
    table.put(name, new CountedObject(1, &journal));
    // Changing the caller's string after the put must not reach the stored key.
    name = "beta";
    EXPECT_TRUE(table.containsKey(GString("alpha")));
    EXPECT_FALSE(table.containsKey(GString("beta")));
    ASSERT_NE(table.get("alpha"), nullptr);
    EXPECT_EQ(table.get("alpha")->value, 1);
    table.put("alpha", new CountedObject(2, &journal));
    EXPECT_EQ(journal, std::vector<int>{1});
    EXPECT_EQ(table.getCount(), 1);
  }
  EXPECT_EQ(journal, (std::vector<int>{1, 2}));
}

TEST(GHashtableTest, DestructorDeletesOnlyWhatEntriesOwn)
{
  std::vector<int> journal;
  // Both shared objects live on the stack outside the table's block, so deleting either of them
  // would be an error, not just a surplus journal entry.
  CountedObject sharedValue(50, &journal);
  CountedObject sharedKey(60, &journal, 60);
  {
    Table table(4, 0.75f);
    table.put(key(1, 1, &journal), &sharedValue, true, false);
    table.put(&sharedKey, new CountedObject(2, &journal), false, true);
  }
  std::sort(journal.begin(), journal.end());
  EXPECT_EQ(journal, (std::vector<int>{1, 2}));
}
