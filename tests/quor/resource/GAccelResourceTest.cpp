/*
 * Covers keyboard accelerators from the single key up to the compiled table. A GAccelItem derives
 * two strings from its key and modifier flags: a name that tables use for lookup and a text for
 * display. A GAccelResource, filled by a compiled script or by hand, finds its items by that name
 * or by command ID. Tables are independent of each other, so the same key may be bound in several.
 */
#include <gtest/gtest.h>

#include <string>

#include "RcTestSupport.h"
#include "quor/resource/GAccelResource.h"

namespace {

struct KeyCase {
  const char* key;
  bool control, alt, shift, num, up;
  const char* name;
  const char* text;
};

}  // namespace

// Lookup ignores case and gives null for a missing name. Entries are found by their VK_ names or
// by the character itself, so the display form F5 is not a key.
TEST(GAccelResourceTest, KeyNameTableHoldsTheVocabulary)
{
  const GKeyBag<GString>& table = GAccelItem::GetKeyNameTable();
  EXPECT_EQ(table.getCount(), 93);
  EXPECT_STREQ(table.get("vk_pagedown")->cstring(), "PgDn");
  EXPECT_STREQ(table.get("VK_BACKSPACE")->cstring(), "Backspace");
  EXPECT_STREQ(table.get("VK_MENU")->cstring(), "Menu");
  EXPECT_STREQ(table.get(" ")->cstring(), " ");
  EXPECT_STREQ(table.get("\"")->cstring(), "\"");
  EXPECT_EQ(table.get("VK_NUMLOCK"), nullptr);
  EXPECT_EQ(table.get("F5"), nullptr);
}

// Suffixes come in the fixed order _C, _A, _S, _N, _U, and a letter key is put in upper case: c
// with control and shift gives C_C_S, where the first C is the key.
TEST(GAccelResourceTest, KeyNamesAndKeyTexts)
{
  const KeyCase cases[] = {
      {"VK_F5", false, false, false, false, false, "VK_F5", "F5"},
      {"vk_f5", true, false, false, false, false, "VK_F5_C", "Ctrl+F5"},
      {"c", true, false, true, false, false, "C_C_S", "Ctrl+Shift+C"},
      {"VK_HOME", false, false, false, true, false, "VK_HOME_N", "Num Home"},
      {"VK_HOME", true, false, false, true, false, "VK_HOME_C_N", "Ctrl+Num Home"},
      {"5", true, false, false, true, false, "5_C_N", "Ctrl+Num 5"},
      {"VK_F1", false, false, false, false, true, "VK_F1_U", "F1 (Up)"},
      {"VK_F5", true, true, true, true, true, "VK_F5_C_A_S_N_U", "Ctrl+Alt+Shift+Num F5 (Up)"},
      {"x", false, true, false, false, false, "X_A", "Alt+X"},
  };
  for (const KeyCase& c : cases) {
    GAccelItem item("cmd");
    item.setKey(c.key, c.control, c.alt, c.shift, c.num, c.up);
    EXPECT_STREQ(item.getKeyName().cstring(), c.name) << c.key;
    EXPECT_STREQ(item.getKeyText().cstring(), c.text) << c.key;
  }
}

// One command may hold several keys. Key names match without regard to case, but command IDs must
// match exactly, so CMDCOPYFILE finds nothing.
TEST(GAccelResourceTest, TableBindsKeysAndFindsCommands)
{
  aptr<GResourceTable> table = CompileScript("Main = acceltable(\n"
                                             "  cmdCopyFile(key=VK_F5)\n"
                                             "  cmdCopyFile(control, key=vk_insert)\n"
                                             "  cmdFind(key=f control shift userdata=\"search\")\n"
                                             "  cmdHash(key=\"#\")\n"
                                             "  cmdHome(key=VK_HOME)\n"
                                             ")\n"
                                             "Empty = acceltable()\n"
                                             "Other = acceltable(cmdOther(key=VK_F5))\n");
  GAccelResource* accel = table->getAccelResource("Main");
  ASSERT_NE(accel, nullptr);
  EXPECT_EQ(accel->getItemCount(), 5);
  ASSERT_NE(accel->getAccelItemByKeyName("VK_F5"), nullptr);
  EXPECT_STREQ(accel->getAccelItemByKeyName("vk_f5")->getIDString().cstring(), "cmdCopyFile");
  EXPECT_STREQ(accel->getAccelItemByKeyName("VK_INSERT_C")->getIDString().cstring(), "cmdCopyFile");
  // The first key of a command is the one shown with it.
  EXPECT_STREQ(accel->getAccelItemByCommandID("cmdCopyFile")->getKeyText().cstring(), "F5");
  EXPECT_EQ(accel->getAccelItemByCommandID("CMDCOPYFILE"), nullptr);
  GAccelItem* find = accel->getAccelItemByCommandID("cmdFind");
  ASSERT_NE(find, nullptr);
  EXPECT_STREQ(find->getKeyName().cstring(), "F_C_S");
  EXPECT_STREQ(find->getUserData().cstring(), "search");
  EXPECT_STREQ(accel->getAccelItemByKeyName("#")->getIDString().cstring(), "cmdHash");
  EXPECT_EQ(table->getAccelResource("Empty")->getItemCount(), 0);
  EXPECT_STREQ(table->getAccelResource("Other")->getAccelItemByKeyName("VK_F5")->getIDString().cstring(), "cmdOther");
}

// A name with the keypad suffix uses its own binding if there is one and otherwise the name
// without _N: VK_HOME_N finds VK_HOME in A, while B binds it separately. VK_END_N has no plain
// binding to fall back on.
TEST(GAccelResourceTest, KeypadKeysFallBackToTheirPlainBinding)
{
  aptr<GResourceTable> table = CompileScript("A = acceltable(cmdHome(key=VK_HOME) cmdF1(key=VK_F1))\n"
                                             "B = acceltable(cmdHome(key=VK_HOME) cmdPadHome(key=VK_HOME num))\n");
  GAccelResource* a = table->getAccelResource("A");
  ASSERT_NE(a->getAccelItemByKeyName("VK_HOME_N"), nullptr);
  EXPECT_STREQ(a->getAccelItemByKeyName("VK_HOME_N")->getIDString().cstring(), "cmdHome");
  EXPECT_EQ(a->getAccelItemByKeyName("VK_F1_N_U"), nullptr);
  EXPECT_EQ(a->getAccelItemByKeyName("VK_END_N"), nullptr);
  GAccelResource* b = table->getAccelResource("B");
  EXPECT_STREQ(b->getAccelItemByKeyName("VK_HOME_N")->getIDString().cstring(), "cmdPadHome");
}

// An accepted item belongs to the table, so the first comes from new and is not deleted here. A
// refused one stays with the caller, which is why the second can live on the stack. The refusal
// must also leave the command lookup untouched.
TEST(GAccelResourceTest, AddRefusesABoundKeyAndLeavesTheItemToTheCaller)
{
  GAccelResource accel("T");
  GAccelItem* first = new GAccelItem("cmdA");
  first->setKey("VK_F2", false, false, false, false, false);
  EXPECT_TRUE(accel.addAccelItem(first));
  GAccelItem second("cmdB");
  second.setKey("vk_f2", false, false, false, false, false);
  EXPECT_FALSE(accel.addAccelItem(&second));
  EXPECT_EQ(accel.getAccelItemByCommandID("cmdB"), nullptr);
  EXPECT_EQ(accel.getAccelItemByKeyName("VK_F2"), first);
}
