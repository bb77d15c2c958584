/*
 * Checks how a user message turns its parameters into text, integers and booleans, how it shortens
 * them for display, and which parameter objects it deletes. The tests build messages from string
 * copies or object pointers and read them back through the getters. Ownership is observed through
 * a counter that outlives the messages. The last test turns to dialog messages and the names made
 * from their IDs.
 */
#include <gtest/gtest.h>

#include "quor/exceptions/GNumberFormatException.h"
#include "quor/gui/event/GDialogMessage.h"
#include "quor/gui/event/GUserMessage.h"
#include "quor/primitives/GInteger.h"

namespace {

// Counts its destructions, to show what a message deletes.
class Tracked : public GObject
{
public:
  // A reference, so the count lives in the test and can be read after the object is gone.
  int& deaths;
  explicit Tracked(int& deaths) : deaths(deaths) {}
  virtual ~Tracked() override { deaths++; }
  virtual GString toString() const override { return "tracked"; }
};

TEST(GUserMessageTest, ParameterTextsComeFromCopiesObjectsOrTheDefault)
{
  GInteger seven(7);
  GUserMessage strings("Name", GString("Value"));
  // One stack object serves as both parameters, so the message must not delete either; the texts
  // come from its toString().
  GUserMessage objects(&seven, &seven);
  GUserMessage none("Name");
  EXPECT_STREQ("Name", strings.getParam1String().cstring());
  EXPECT_STREQ("Value", strings.getParam2String().cstring());
  EXPECT_STREQ("7", objects.getParam1String().cstring());
  EXPECT_STREQ("7", objects.getParam2String().cstring());
  EXPECT_STREQ("dflt", none.getParam2String("dflt").cstring());
}

TEST(GUserMessageTest, Param2AsIntegerAndBoolean)
{
  EXPECT_EQ(31, GUserMessage("n", GString("0x1F")).getParam2Int(0));
  EXPECT_EQ(-12, GUserMessage("n", GString("-12")).getParam2Int(0));
  // The default stands in for an absent parameter; a parameter that is present but no number
  // throws instead, as "abc" shows.
  EXPECT_EQ(5, GUserMessage("n").getParam2Int(5));
  EXPECT_THROW((void)GUserMessage("n", GString("abc")).getParam2Int(0), GNumberFormatException);
  EXPECT_TRUE(GUserMessage("n", GString("yes")).getParam2Bool(false));
  EXPECT_FALSE(GUserMessage("n", GString("0")).getParam2Bool(true));
  EXPECT_TRUE(GUserMessage("n").getParam2Bool(true));
}

TEST(GUserMessageTest, TextFormCutsLongParameters)
{
  const GString forty("0123456789012345678901234567890123456789");
  // Of the 40 characters the first 32 stay, three runs of 0 to 9 and then "01", followed by three
  // dots.
  EXPECT_STREQ("GWindow::GM_USERMESSAGE(param1='01234567890123456789012345678901...', param2='short')",
               GUserMessage(forty, GString("short")).toString().cstring());
  // Exactly 32 characters stay whole.
  EXPECT_STREQ("01234567890123456789012345678901",
               GUserMessage::CutForDisplay("01234567890123456789012345678901").cstring());
  // A cut never splits a UTF-8 character: "\xC3\xA4" (a-umlaut) at byte 31.
  const GString umlauts(GString("0123456789012345678901234567890") + "\xC3\xA4" + "tail");
  // The two-byte character fills bytes 31 and 32, so a cut after 32 bytes would keep half of it;
  // the text ends after 31 bytes instead.
  EXPECT_STREQ("0123456789012345678901234567890...", GUserMessage::CutForDisplay(umlauts).cstring());
}

TEST(GUserMessageTest, DeletesOwnedParametersOnly)
{
  int deaths = 0;
  Tracked* kept = new Tracked(deaths);
  {
    // Just the third argument is deleted here; kept must survive, because the next block hands it
    // to another message.
    GUserMessage m("n", kept, new Tracked(deaths));
    m.setAutoDeleteUserData(true);
  }
  EXPECT_EQ(1, deaths);
  {
    GUserMessage m("n", kept);
    m.setAutoDeleteParam2(true);
    EXPECT_STREQ("tracked", m.getParam2String().cstring());
  }
  EXPECT_EQ(2, deaths);
}

TEST(GUserMessageTest, DialogMessageIDNames)
{
  struct Case {
    int id;
    const char* expected;
  } cases[] = {{1, "GM_INITDIALOG"}, {3, "GM_CTRLCHANGED"}, {12, "GM_TIMER"},
               {13, "GM_USER"},      {14, "GM_USER+1"},     {15, "GM_USER+2"}};
  // IDs from 13 on are written as an offset from GM_USER: 15 - 13 gives "GM_USER+2".
  for (const Case& c : cases)
    EXPECT_STREQ(c.expected,
                 GDialogMessage::GetMessageIDName(static_cast<GDialogMessageHandler::MessageID>(c.id)).cstring());
}

}  // namespace
