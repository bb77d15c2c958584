/*
 * Compiles menu scripts and walks the resulting tree of items, separators and popups, checking
 * order, attributes and default texts. A popup is reached as a GMenuItemParams and must be cast to
 * GMenuPopupParams before its own entries can be read. Further scripts fix which entries may omit
 * an ID and how deep popups may nest.
 */
#include <gtest/gtest.h>

#include <string>

#include "RcTestSupport.h"
#include "quor/resource/GMenuResource.h"

TEST(GMenuResourceTest, MenuTreeKeepsItsEntriesInOrder)
{
  aptr<GResourceTable> table =
      CompileScript("MainMenu = menu(\n"
                    "  popup(text=\"%Txt_File\", hint=%Hint_File) (\n"
                    "    item(id=cmdCopyFile text=%Txt_Copy key=VK_F5 icon=IDP_COPY userdata1=\"u\")\n"
                    "    separator()\n"
                    "    item(id=cmdExit, disabled, invisible)\n"
                    "    popup(id=cmdRecent text=Recent) ( popup(text=Deeper) ( item(id=cmdDeep) ) )\n"
                    "  )\n"
                    "  item(id=cmdHelp)\n"
                    ")\n"
                    "Empty = menu()\n");
  GMenuResource* menu = table->getMenuResource("MainMenu");
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->getItemCount(), 2);
  GMenuItemParams& file = menu->getItem(0);
  ASSERT_TRUE(file.isPopup());
  EXPECT_STREQ(file.getText().cstring(), "%Txt_File");
  EXPECT_STREQ(file.getHint().cstring(), "%Hint_File");
  // The cast is unchecked, so the ASSERT_TRUE on isPopup() has to come first; with another kind of
  // entry the calls below would be undefined behaviour.
  GMenuPopupParams& popup = static_cast<GMenuPopupParams&>(file);
  ASSERT_EQ(popup.getItemCount(), 4);
  GMenuItemParams& copy = popup.getItem(0);
  EXPECT_TRUE(copy.isItem());
  EXPECT_STREQ(copy.getIDString().cstring(), "cmdCopyFile");
  EXPECT_STREQ(copy.getKey().cstring(), "VK_F5");
  EXPECT_STREQ(copy.getIconID().cstring(), "IDP_COPY");
  EXPECT_STREQ(copy.getUserData().cstring(), "u");
  EXPECT_TRUE(popup.getItem(1).isSeparator());
  GMenuItemParams& exit = popup.getItem(2);
  EXPECT_TRUE(exit.isDisabled());
  EXPECT_TRUE(exit.isInvisible());
  // An item with only an ID takes the text named like its command.
  EXPECT_STREQ(exit.getText().cstring(), "%cmdExit");
  // Separators take an index like any other entry, which puts this popup at 3. Its ID next to a
  // text shows that a popup may carry both.
  GMenuPopupParams& recent = static_cast<GMenuPopupParams&>(popup.getItem(3));
  EXPECT_STREQ(recent.getIDString().cstring(), "cmdRecent");
  GMenuPopupParams& deeper = static_cast<GMenuPopupParams&>(recent.getItem(0));
  EXPECT_STREQ(deeper.getItem(0).getIDString().cstring(), "cmdDeep");
  // A menu without entries is still stored under its ID; were it dropped, this call would go
  // through a null pointer.
  EXPECT_EQ(table->getMenuResource("Empty")->getItemCount(), 0);
}

TEST(GMenuResourceTest, SeparatorsTakeTextsButNeedNoID)
{
  aptr<GResourceTable> table = CompileScript("M = menu(separator(text=a hint=b icon=c userdata1=d) separator())");
  GMenuResource* menu = table->getMenuResource("M");
  ASSERT_EQ(menu->getItemCount(), 2);
  EXPECT_STREQ(menu->getItem(0).getText().cstring(), "a");
  EXPECT_STREQ(menu->getItem(1).getText().cstring(), "");
}

TEST(GMenuResourceTest, PopupWithTextNeedsNoID)
{
  // -1 means that the script compiled without an error. One of text and ID is enough for a popup,
  // while a popup with neither is error 23 in the table of GRcCompilerTest.
  EXPECT_EQ(RcErrorCode("M = menu(popup(text=P)())"), -1);
  EXPECT_EQ(RcErrorCode("M = menu(popup(id=cmdP)())"), -1);
}

TEST(GMenuResourceTest, DeeplyNestedPopupsFailInsteadOfExhaustingTheStack)
{
  std::string script = "M = menu(";
  // None of these popups is closed. Error 9 instead of 77, the unexpected end of the script, shows
  // that the nesting limit stops the reader before it runs out of text.
  for (int i = 0; i < 5000; i++)
    script += "popup(text=p)(";
  EXPECT_EQ(RcErrorCode(script.c_str()), 9);
  std::string fine = "M = menu(";
  for (int i = 0; i < 20; i++)
    fine += "popup(text=p)(";
  // Twenty parentheses close the popup bodies and the last one closes the menu. The innermost body
  // stays empty, which is allowed.
  fine += std::string(20, ')') + ")";
  EXPECT_EQ(RcErrorCode(fine.c_str()), -1);
}
