/*
 * Checks a bag of objects kept sorted by string key, with or without regard to case. One binary
 * outcome runs through the tests: put() stores only a missing key and update() only replaces a
 * present one, and a false result leaves the new object with the caller. Journals record
 * deletions, so each test can tell objects owned by an entry from those that are merely
 * referenced. A randomized test compares searches, insertion positions and contents with a
 * standard sorted set.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "CountedObject.h"
#include "quor/exceptions/GArrayIndexOutOfBoundsException.h"
#include "quor/exceptions/GIllegalArgumentException.h"
#include "quor/primitives/GString.h"
#include "quor/util/GKeyBag.h"

namespace {

// Copies the keys in index order, so a comparison with a list checks the sorting as well as the
// contents.
std::vector<std::string> keysOf(const GKeyBagImpl& bag)
{
  std::vector<std::string> keys;
  for (int i = 0; i < bag.getCount(); i++)
    keys.push_back(bag.getKey(i).cstring());
  return keys;
}

}  // namespace

TEST(GKeyBagTest, EntriesStaySortedWhateverTheOrderOfPuts)
{
  std::vector<std::string> order{"a", "b", "c"};
  do {
    GKeyBag<GString> bag(2, -3, false);
    for (const std::string& key : order)
      EXPECT_TRUE(bag.put(key.c_str(), new GString(("value of " + key).c_str())));
    EXPECT_EQ(keysOf(bag), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(bag.getIndexedItem(1) == "value of b");
  } while (std::next_permutation(order.begin(), order.end()));
}

TEST(GKeyBagTest, IgnoringCaseKeepsTheFirstSpellingAndObject)
{
  std::vector<int> journal;
  GKeyBag<CountedObject> bag(4, -3, true);
  EXPECT_TRUE(bag.isIgnoreCase());
  CountedObject* first = new CountedObject(1, &journal);
  CountedObject second(2, &journal);
  EXPECT_TRUE(bag.put("Key", first, true));
  // The second object lives on the stack. The put is refused, so the ownership flag has no effect
  // and the object is never deleted by the bag.
  EXPECT_FALSE(bag.put("KEY", &second, true));
  EXPECT_EQ(bag.getCount(), 1);
  EXPECT_EQ(bag.get("kEy"), first);
  EXPECT_TRUE(bag.containsKey("key"));
  EXPECT_TRUE(bag.getKey(0) == "Key");
  EXPECT_TRUE(journal.empty());
  // Any spelling finds the entry, and removing it deletes the owned object.
  EXPECT_TRUE(bag.remove("KEY"));
  EXPECT_EQ(journal, std::vector<int>{1});
}

TEST(GKeyBagTest, CaseSensitiveBagHoldsBothSpellingsInByteOrder)
{
  GKeyBag<GString> bag(4, -3, false);
  EXPECT_FALSE(bag.isIgnoreCase());
  EXPECT_TRUE(bag.put("Key", new GString("mixed")));
  EXPECT_TRUE(bag.put("KEY", new GString("upper")));
  // Upper case sorts first because "E" has a smaller byte value than "e".
  EXPECT_EQ(keysOf(bag), (std::vector<std::string>{"KEY", "Key"}));
  EXPECT_TRUE(*bag.get("Key") == "mixed");
  EXPECT_EQ(bag.get("kEy"), nullptr);
  EXPECT_FALSE(bag.containsKey("key"));
}

TEST(GKeyBagTest, FindEntryIndexGivesTheInsertionIndexOfAMissingKey)
{
  GKeyBag<GString> bag(4, -3, false);
  // Preset to a number that no search returns, so an index left unwritten is noticed.
  int insertIndex = -7;
  EXPECT_EQ(bag.findEntryIndex("x", &insertIndex), -1);
  EXPECT_EQ(insertIndex, 0);
  EXPECT_EQ(bag.findEntryIndex("x"), -1);

  bag.put("a", new GString());
  bag.put("c", new GString());
  struct Case {
    const char* key;
    int found;
    int insertIndex;
  };
  // With "a" at 0 and "c" at 1, the missing "b" belongs at 1 and "d" at the end, 2. For a present
  // key the insertion index equals the index found.
  const Case cases[] = {{"b", -1, 1}, {"0", -1, 0}, {"d", -1, 2}, {"a", 0, 0}, {"c", 1, 1}, {"", -1, 0}};
  for (const Case& c : cases) {
    insertIndex = -7;
    EXPECT_EQ(bag.findEntryIndex(c.key, &insertIndex), c.found) << c.key;
    EXPECT_EQ(insertIndex, c.insertIndex) << c.key;
  }
}

TEST(GKeyBagTest, SearchAgreesWithASortedSetUnderBothCaseRules)
{
  std::mt19937 random(4711);
  for (bool ignoreCase : {false, true}) {
    GKeyBag<GString> bag(1, -3, ignoreCase);
    std::set<std::string> model;
    // The set knows nothing of case, so its keys are folded to lower case first. Bag and set then
    // have to agree on order as well as on presence.
    auto normal = [&](std::string key) {
      if (ignoreCase)
        for (char& c : key)
          c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      return key;
    };
    for (int round = 0; round < 600; round++) {
      std::string key;
      // One to three letters out of four give only 4 + 16 + 64 = 84 keys, so 600 rounds often meet
      // a key that is present.
      for (int n = static_cast<int>(random() % 3) + 1; n > 0; n--) {
        char c = static_cast<char>('a' + random() % 4);
        key += ignoreCase && random() % 2 ? static_cast<char>(std::toupper(c)) : c;
      }
      std::string normalKey = normal(key);
      auto position = model.lower_bound(normalKey);
      // The set's lower bound is the first key not below the searched one. Its distance from the
      // start is the index the bag must report, whether the key is found or not.
      int expectedInsert = static_cast<int>(std::distance(model.begin(), position));
      bool present = position != model.end() && *position == normalKey;

      int insertIndex = -1;
      int found = bag.findEntryIndex(key.c_str(), &insertIndex);
      ASSERT_EQ(found, present ? expectedInsert : -1) << key;
      ASSERT_EQ(insertIndex, expectedInsert) << key;

      if (random() % 3 == 0) {
        ASSERT_EQ(bag.remove(key.c_str()), present) << key;
        model.erase(normalKey);
      } else {
        // A refused object stays with the caller.
        GString* value = new GString(key.c_str());
        bool taken = bag.put(key.c_str(), value);
        if (!taken)
          delete value;
        ASSERT_EQ(taken, !present) << key;
        model.insert(normalKey);
      }
      ASSERT_EQ(bag.getCount(), static_cast<int>(model.size()));
    }
    std::vector<std::string> keys = keysOf(bag);
    // The bag keeps the first spelling of each key, so its keys are folded before the comparison.
    std::transform(keys.begin(), keys.end(), keys.begin(), normal);
    EXPECT_EQ(keys, std::vector<std::string>(model.begin(), model.end()));
  }
}

TEST(GKeyBagTest, PutOfAPresentKeyNeitherTakesNorDeletesTheNewObject)
{
  std::vector<int> journal;
  GKeyBag<CountedObject> bag(4, -3, false);
  bag.put("k", new CountedObject(1, &journal), true);
  CountedObject* rejected = new CountedObject(2, &journal);
  EXPECT_FALSE(bag.put("k", rejected, true));
  EXPECT_EQ(bag.get("k")->value, 1);
  EXPECT_TRUE(journal.empty());
  delete rejected;
  EXPECT_EQ(journal, std::vector<int>{2});
}

TEST(GKeyBagTest, UpdateReplacesTheObjectAndDeletesTheOwnedOldOne)
{
  std::vector<int> journal;
  CountedObject unowned(3, &journal);
  {
    GKeyBag<CountedObject> bag(4, -3, false);
    CountedObject* first = new CountedObject(1, &journal);
    bag.put("k", first, true);

    // The stored object itself must survive its own update.
    EXPECT_TRUE(bag.update("k", first, true));
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(bag.get("k"), first);

    EXPECT_TRUE(bag.update("k", new CountedObject(2, &journal), true));
    EXPECT_EQ(journal, std::vector<int>{1});

    // The owned object 2 is deleted, but the new one is stored without ownership.
    EXPECT_TRUE(bag.update("k", &unowned, false));
    EXPECT_EQ(journal, (std::vector<int>{1, 2}));
    EXPECT_EQ(bag.get("k"), &unowned);

    CountedObject* missing = new CountedObject(4, &journal);
    // An update never adds an entry, so the object stays with the caller, who deletes it below.
    EXPECT_FALSE(bag.update("nope", missing, true));
    EXPECT_EQ(bag.getCount(), 1);
    delete missing;
    journal.clear();

    bag.updateAt(0, new CountedObject(5, &journal), true);
    EXPECT_TRUE(journal.empty());
  }
  // The entry owned its last object; the unowned one before it was left alone.
  EXPECT_EQ(journal, std::vector<int>{5});
}

TEST(GKeyBagTest, NullObjectsAreRefusedAndChangeNothing)
{
  GKeyBag<GString> bag(4, -3, false);
  bag.put("k", new GString("v"));
  try {
    bag.put("n", nullptr);
    FAIL() << "put accepted a null object";
  } catch (const GIllegalArgumentException& e) {
    EXPECT_TRUE(e.getMessage() == "Null-objects not supported!");
  }
  EXPECT_THROW(bag.update("k", nullptr), GIllegalArgumentException);
  // The null is refused before the key matters: a missing key throws here instead of returning
  // false.
  EXPECT_THROW(bag.update("missing", nullptr), GIllegalArgumentException);
  EXPECT_THROW(bag.updateAt(0, nullptr), GIllegalArgumentException);
  EXPECT_EQ(bag.getCount(), 1);
  EXPECT_TRUE(*bag.get("k") == "v");
}

TEST(GKeyBagTest, RemoveAtWithoutDestroyLeavesTheObjectToTheCaller)
{
  std::vector<int> journal;
  GKeyBag<CountedObject> bag(4, -3, false);
  CountedObject* a = new CountedObject(1, &journal);
  bag.put("a", a, true);
  bag.put("b", new CountedObject(2, &journal), true);
  // The entry owned its object, but the false argument hands it back, so the caller has to delete
  // it.
  bag.removeAt(0, false);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(a->value, 1);
  EXPECT_EQ(keysOf(bag), std::vector<std::string>{"b"});
  delete a;
  journal.clear();

  bag.removeAt(0, true);
  EXPECT_EQ(journal, std::vector<int>{2});
  EXPECT_EQ(bag.getCount(), 0);
}

TEST(GKeyBagTest, RemoveOfAMissingKeyChangesNothing)
{
  std::vector<int> journal;
  GKeyBag<CountedObject> bag(4, -3, false);
  bag.put("a", new CountedObject(1, &journal), true);
  EXPECT_FALSE(bag.remove("b"));
  EXPECT_EQ(bag.getCount(), 1);
  EXPECT_TRUE(journal.empty());
}

TEST(GKeyBagTest, BadIndexesThrow)
{
  GKeyBag<GString> bag(4, -3, false);
  bag.put("a", new GString("v"));
  // Index 1 equals the count and is the first one past the end.
  for (int index : {-1, 1}) {
    EXPECT_THROW(bag.getKey(index), GArrayIndexOutOfBoundsException) << index;
    EXPECT_THROW(bag.getIndexedItem(index), GArrayIndexOutOfBoundsException) << index;
    EXPECT_THROW(bag.removeAt(index, true), GArrayIndexOutOfBoundsException) << index;
  }
  GString* replacement = new GString("w");
  EXPECT_THROW(bag.updateAt(1, replacement), GArrayIndexOutOfBoundsException);
  // The failed update did not take the object, so it is still the caller's to delete.
  delete replacement;
  EXPECT_EQ(bag.getCount(), 1);
}

TEST(GKeyBagTest, TypedGetIsNullForAnObjectOfAnotherClass)
{
  GKeyBag<CountedObject> bag(4, -3, false);
  // The untyped base accepts an object of any class, which the typed put() would not compile with.
  GKeyBagImpl& untyped = bag;
  untyped.put("s", new GString("not counted"), true);
  EXPECT_NE(untyped.get("s"), nullptr);
  // The typed get() checks the class at run time and gives null, although the entry exists.
  EXPECT_EQ(bag.get("s"), nullptr);
}

TEST(GKeyBagTest, OwnedObjectsDieWithTheBagOrRemoveAll)
{
  std::vector<int> journal;
  CountedObject kept(0, &journal);
  {
    GKeyBag<CountedObject> bag(4, -3, false);
    bag.put("kept", &kept, false);
    bag.put("b", new CountedObject(1, &journal), true);
    bag.removeAll();
    EXPECT_EQ(journal, std::vector<int>{1});
    EXPECT_EQ(bag.getCount(), 0);
    // The bag stays usable after removeAll(). This object dies with the bag, while the kept one
    // survives both.
    bag.put("c", new CountedObject(2, &journal), true);
    bag.put("kept", &kept, false);
  }
  EXPECT_EQ(journal, (std::vector<int>{1, 2}));
}

// A key handed over as a temporary gives its buffer to the entry; a key that
// is present already stays with the caller untouched. Keys that arrive in
// ascending order, with repeats among them, keep the first of each.
TEST(GKeyBagTest, PutOfAMovedKeyTakesItsBufferOnlyWhenStored)
{
  GKeyBag<GString> bag(2, -3, false);
  GString key("alpha");
  const char* bytes = key.cstring();
  EXPECT_TRUE(bag.put(std::move(key), new GString("1")));
  // The same buffer address shows that the key was moved into the entry and not copied.
  EXPECT_EQ(bag.getKey(0).cstring(), bytes);
  GString again("alpha");
  GString* rejected = new GString("2");
  EXPECT_FALSE(bag.put(std::move(again), rejected));
  // The refused put must check for the key before it moves anything, so this string still has its
  // text.
  EXPECT_STREQ(again.cstring(), "alpha");  // NOLINT(bugprone-use-after-move)
  delete rejected;

  // "alpha" is already stored, and "a" arrives after "c", so the run also leaves the ascending
  // order once. The second "b" and the second "d" are refused and their values deleted here.
  for (const char* k : {"b", "b", "c", "a", "d", "d"}) {
    GString* value = new GString(k);
    if (!bag.put(GString(k), value))
      delete value;
  }
  EXPECT_EQ(keysOf(bag), (std::vector<std::string>{"a", "alpha", "b", "c", "d"}));
  EXPECT_TRUE(*bag.get("alpha") == "1");
}
