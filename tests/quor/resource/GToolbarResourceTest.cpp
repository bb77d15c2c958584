/*
 * Compiles toolbar scripts and checks the parsed items: their order, the settings of buttons and
 * separators, and the rule that ties a button's hint to its text. Expected errors are compared by
 * code through RcErrorCode, where -1 means that the script compiled.
 */
#include <gtest/gtest.h>

#include "RcTestSupport.h"
#include "quor/resource/GToolbarResource.h"

TEST(GToolbarResourceTest, ItemsKeepTheirOrderAndSettings)
{
  // The comma between items is optional: only the first item has one after it.
  aptr<GResourceTable> table = CompileScript("IDP_COPY = icon(width=1 height=1 pixels(000000))\n"
                                             "Tools = toolbar(\n"
                                             "  item(id=cmdCopyFile icon=IDP_COPY),\n"
                                             "  separator()\n"
                                             "  item(id=cmdMove, text=%Txt_Move hint=%Hint_Move userdata=\"x\")\n"
                                             "  separator(id=ignored text=t)\n"
                                             ")\n"
                                             "Empty = toolbar()\n");
  GToolbarResource* bar = table->getToolbarResource("Tools");
  ASSERT_NE(bar, nullptr);
  // Separators count as items and take up an index.
  ASSERT_EQ(bar->getItemCount(), 4);
  GToolbarButtonParams& copy = bar->getItem(0);
  EXPECT_TRUE(copy.isButton);
  EXPECT_STREQ(copy.getIDString().cstring(), "cmdCopyFile");
  EXPECT_STREQ(copy.iconID.cstring(), "IDP_COPY");
  // Without a text, the button refers to the text named after its ID.
  EXPECT_STREQ(copy.text.cstring(), "%cmdCopyFile");
  EXPECT_FALSE(bar->getItem(1).isButton);
  GToolbarButtonParams& move = bar->getItem(2);
  EXPECT_STREQ(move.text.cstring(), "%Txt_Move");
  EXPECT_STREQ(move.hint.cstring(), "%Hint_Move");
  EXPECT_STREQ(move.getUserData().cstring(), "x");
  // The id and text given to a separator do not make it a button.
  EXPECT_FALSE(bar->getItem(3).isButton);
  EXPECT_EQ(table->getToolbarResource("Empty")->getItemCount(), 0);
}

TEST(GToolbarResourceTest, ButtonWithHintNeedsItsText)
{
  // The hint alone raises error 69; the next script differs only in its text and compiles.
  EXPECT_EQ(RcErrorCode("I = icon(width=1 height=1 pixels(000000)) T = toolbar(item(id=a icon=I hint=h))"), 69);
  EXPECT_EQ(RcErrorCode("I = icon(width=1 height=1 pixels(000000)) T = toolbar(item(id=a icon=I hint=h text=t))"), -1);
  EXPECT_EQ(RcErrorCode("T = toolbar(separator())"), -1);
}
