// The command and directory histories: order without case duplicates, the
// capacity, browsing, and the settings sections.

#include <gtest/gtest.h>

#include <vector>

#include "quor/primitives/GVArgs.h"
#include "quor/util/GSectionBag.h"
#include "vorn/console/VornCmdHistory.h"

namespace {

// A history that records what it was asked to retrieve.
class Recording : public VornDlgAbstractCmdHistory
{
public:
  std::vector<int> retrieved;
  explicit Recording(int capacity) : VornDlgAbstractCmdHistory(capacity, "Title") {}
  virtual bool retrieve(int index) override
  {
    retrieved.push_back(index);
    return index >= 0 && index < getCount();
  }
};

std::vector<std::string> Items(const VornDlgAbstractCmdHistory& h)
{
  std::vector<std::string> out;
  for (int i = 0; i < h.getCount(); i++)
    out.emplace_back(h.getItem(i).cstring());
  return out;
}

TEST(VornCmdHistoryTest, TheLastOfEqualEntriesStaysAsTypedLast)
{
  Recording h(256);
  EXPECT_EQ(0, h.add("dir"));
  EXPECT_EQ(1, h.add("copy a b"));
  EXPECT_EQ(1, h.add("DIR"));
  EXPECT_EQ((std::vector<std::string>{"copy a b", "DIR"}), Items(h));
}

TEST(VornCmdHistoryTest, AFullHistoryDropsTheOldest)
{
  Recording h(256);
  for (int i = 1; i <= 257; i++)
    (void)h.add(GString("cmd %d", GVArgs(i)));
  ASSERT_EQ(256, h.getCount());
  EXPECT_EQ(GString("cmd 2"), h.getItem(0));
  EXPECT_EQ(GString("cmd 257"), h.getItem(255));
}

TEST(VornCmdHistoryTest, BrowsingWalksBackAndForth)
{
  Recording h(8);
  for (const char* c : {"one", "two", "three"})
    (void)h.add(c);
  for (int i = 0; i < 4; i++)
    h.retrievePrev();
  // Newest, middle, oldest; a fourth step back retrieves nothing.
  EXPECT_EQ((std::vector<int>{2, 1, 0}), h.retrieved);
  h.retrieved.clear();
  h.retrieveNext();
  h.retrieveNext();
  h.retrieveNext();
  h.retrieveNext();
  // Past the newest the command line is emptied (-1), then nothing more.
  EXPECT_EQ((std::vector<int>{1, 2, -1}), h.retrieved);
  // Adding while browsing starts over at the newest.
  h.retrievePrev();
  h.retrievePrev();
  (void)h.add("four");
  h.retrieved.clear();
  h.retrievePrev();
  EXPECT_EQ((std::vector<int>{3}), h.retrieved);
}

TEST(VornCmdHistoryTest, TheSettingsKeepTheOrderUpToAGap)
{
  GSectionBag ini("", true);
  ini.putString("{ CmdHistory }", "0001", "first");
  ini.putString("{ CmdHistory }", "0002", "second");
  ini.putString("{ CmdHistory }", "0004", "fourth");
  Recording h(256);
  h.queryProfile(ini, "{ CmdHistory }");
  EXPECT_EQ((std::vector<std::string>{"first", "second"}), Items(h));

  GSectionBag out("", true);
  out.putString("{ CmdHistory }", "0009", "stale");
  h.writeProfile(out, "{ CmdHistory }", false);
  EXPECT_EQ(GString("stale"), out.getString("{ CmdHistory }", "0009"));
  h.writeProfile(out, "{ CmdHistory }", true);
  EXPECT_EQ(GString(""), out.getString("{ CmdHistory }", "0009"));
  EXPECT_EQ(GString("second"), out.getString("{ CmdHistory }", "0002"));
}

}  // namespace
