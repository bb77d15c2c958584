/*
 * Compiles small dialog scripts and reads back what the resource objects keep. A GDialogResource
 * holds the header values and an ordered list of GComponentParams; a component keeps its common
 * attributes in members of its own, while other attributes go into a parameter bag. A component
 * can also be built straight from definition text, with no dialog or table around it. Scripts that
 * must fail go through RcErrorCode, which yields the code and the message to compare.
 */
#include <gtest/gtest.h>

#include <string>

#include "RcTestSupport.h"
#include "quor/resource/GDialogResource.h"
#include "quor/resource/GWallPaperParams.h"

TEST(GDialogResourceTest, HeaderAndOneComponent)
{
  aptr<GResourceTable> table =
      CompileScript("Keys = acceltable() MainMenu = menu() Bar = toolbar()\n"
                    "DlgTest = dialog(text=\"%Txt_Title\", width=40 height=10 layout=border xpos=2 ypos=3\n"
                    "                 acceltable=Keys menu=MainMenu toolbar=Bar icon=ICON_LOGO closebutton resizable)\n"
                    "  (pushbutton(id=DLG_OK text=%Txt_OK constraints=South default))\n");
  GDialogResource* dlg = table->getDialogResource("DlgTest");
  ASSERT_NE(dlg, nullptr);
  EXPECT_STREQ(dlg->getText().cstring(), "%Txt_Title");
  EXPECT_DOUBLE_EQ(dlg->getSize().width, 40.0);
  EXPECT_DOUBLE_EQ(dlg->getSize().height, 10.0);
  EXPECT_DOUBLE_EQ(dlg->getPos().x, 2.0);
  EXPECT_DOUBLE_EQ(dlg->getPos().y, 3.0);
  EXPECT_STREQ(dlg->getLayout().cstring(), "border");
  EXPECT_STREQ(dlg->getAccelTableID().cstring(), "Keys");
  EXPECT_STREQ(dlg->getMenuID().cstring(), "MainMenu");
  EXPECT_STREQ(dlg->getToolbarID().cstring(), "Bar");
  EXPECT_STREQ(dlg->getIconID().cstring(), "ICON_LOGO");
  EXPECT_TRUE(dlg->hasCloseButton());
  EXPECT_TRUE(dlg->isResizable());
  ASSERT_EQ(dlg->getComponents().getCount(), 1);
  const GComponentParams& ok = dlg->getComponents().get(0);
  EXPECT_STREQ(ok.getTypeName().cstring(), "pushbutton");
  EXPECT_STREQ(ok.getIDString().cstring(), "DLG_OK");
  EXPECT_STREQ(ok.getText().cstring(), "%Txt_OK");
  EXPECT_STREQ(ok.getConstraints().cstring(), "South");
  EXPECT_TRUE(ok.params.containsKey("default"));
  // A bare word is stored with an empty value, so the fallback passed to getString is not used.
  EXPECT_STREQ(ok.params.getString("default", "none").cstring(), "");
}

// Each type gets a component whose text is its own name and whose ypos is its place counted from
// 1, so the loop below shows that order and attributes stay together. The width is a bracketed sum
// and must come out as 14.
TEST(GDialogResourceTest, EveryComponentTypeCompiles)
{
  const char* types[] = {"combobox",    "droplist",   "groupbox",     "lineplotter", "listbox",    "multilineedit",
                         "progressbar", "pushbutton", "radiobutton",  "spinner",     "staticicon", "statictext",
                         "tabbedpanel", "textentry",  "togglebutton", "tree"};
  std::string script = "D = dialog(text=All)(";
  int n = 0;
  for (const char* type : types) {
    n++;
    script += std::string(type) + "(id=C" + std::to_string(n) + " text=\"" + type +
              "\" xpos=1 ypos=" + std::to_string(n) +
              " width=(10 + 4) height=1.5 hint=h oily disabled toggleon hidden)\n";
  }
  script += ")";
  aptr<GResourceTable> table = CompileScript(script.c_str());
  GDialogResource* dlg = table->getDialogResource("D");
  ASSERT_NE(dlg, nullptr);
  ASSERT_EQ(dlg->getComponents().getCount(), 16);
  for (int i = 0; i < 16; i++) {
    const GComponentParams& c = dlg->getComponents().get(i);
    EXPECT_STREQ(c.getTypeName().cstring(), types[i]);
    EXPECT_STREQ(c.getText().cstring(), types[i]);
    EXPECT_DOUBLE_EQ(c.getSize().width, 14.0);
    EXPECT_DOUBLE_EQ(c.getSize().height, 1.5);
    EXPECT_DOUBLE_EQ(c.getPos().y, i + 1.0);
    EXPECT_TRUE(c.isOily() && c.isDisabled() && c.toggleOn && c.isHidden());
    EXPECT_TRUE(GDialogResource::GetComponentTypes().contains(types[i]));
  }
  // Type names are matched with their case, which is why PushButton is no component type.
  EXPECT_FALSE(GDialogResource::GetComponentTypes().contains("PushButton"));
  EXPECT_EQ(GDialogResource::GetComponentTypes().getCount(), 16);
}

// For a repeated attribute the last value wins. IDs differ by case, so A and a can stand together,
// and components without an ID do not count as duplicates of one another.
TEST(GDialogResourceTest, ComponentAttributes)
{
  aptr<GResourceTable> table =
      CompileScript("D = dialog()(\n"
                    "  textentry(id=A text=one text=two maxtext=10 MAXTEXT=20 xpos=0 xpos=5 READONLY)\n"
                    "  textentry(id=a, hint=x, hint=y, flag other=\"v\", constraints=North constraints=Center)\n"
                    "  statictext(text=\"no id\") statictext(text=\"no id either\")\n"
                    ")");
  GDialogResource* dlg = table->getDialogResource("D");
  ASSERT_NE(dlg, nullptr);
  const GComponentParams& a = dlg->getComponents().get(0);
  EXPECT_STREQ(a.getText().cstring(), "two");
  EXPECT_DOUBLE_EQ(a.getPos().x, 5.0);
  // The names maxtext and MAXTEXT share one entry because the bag ignores case; READONLY makes the
  // second.
  EXPECT_EQ(a.params.getBag().getCount(), 2);
  EXPECT_STREQ(a.params.getString("maxtext").cstring(), "20");
  EXPECT_TRUE(a.params.containsKey("readonly"));
  const GComponentParams& b = dlg->getComponents().get(1);
  EXPECT_STREQ(b.hint.cstring(), "y");
  EXPECT_STREQ(b.getConstraints().cstring(), "Center");
  EXPECT_TRUE(b.params.containsKey("flag"));
  EXPECT_STREQ(b.params.getString("other").cstring(), "v");
}

TEST(GDialogResourceTest, DuplicateComponentIDsAreFoundAfterTheList)
{
  std::string message;
  // The second B comes before the second A, yet A is reported, so the first component that has a
  // double decides the message.
  EXPECT_EQ(RcErrorCode("D = dialog()(pushbutton(id=A) pushbutton(id=B) pushbutton(id=B) pushbutton(id=A))", &message),
            67);
  EXPECT_EQ(RcErrorLine(message), "Control 'A' is defined twice in dialog 'D'!");
  // The check runs after the list: an error inside the list comes first.
  EXPECT_EQ(RcErrorCode("D = dialog()(pushbutton(id=A) pushbutton(id=A) PushButton())"), 66);
}

// Words without a value become parameters, even bare numbers. The type name is not held against
// the list of component types here, so AnyType passes, but attribute values are checked: a width
// of 0 makes the constructor throw with code 33.
TEST(GDialogResourceTest, ComponentFromDefinitionText)
{
  GComponentParams spinner("spinner(id=Count 1 2 text=2)");
  EXPECT_STREQ(spinner.getTypeName().cstring(), "spinner");
  EXPECT_STREQ(spinner.getIDString().cstring(), "Count");
  EXPECT_TRUE(spinner.params.containsKey("1"));
  EXPECT_TRUE(spinner.params.containsKey("2"));
  EXPECT_STREQ(spinner.getText().cstring(), "2");

  GComponentParams unknown("AnyType(text=x)");
  EXPECT_STREQ(unknown.getTypeName().cstring(), "AnyType");

  try {
    GComponentParams broken("pushbutton(width=0)");
    ADD_FAILURE();
  } catch (GRcException& e) {
    EXPECT_EQ(e.getCode(), 33);
  }
}

// A message box writes its texts into component text escaped; names with
// quotes, backslashes and bytes above 127 read back unchanged, and nothing in
// the text is taken for a directive.
TEST(GDialogResourceTest, DefinitionTextReadsEscapedTextsBackAndRunsNoDirectives)
{
  GString name("C:\\Dir\\\"Quoted\" \xc3\xa4 #include \"x\"\n");
  GString definition("statictext(id=Msg text=");
  definition += GString::MakeEscapedString(name, '"');
  definition += " # include \"file\")";
  GComponentParams text(definition);
  // The line feed at the end comes back as a carriage return and a line feed; the rest is
  // unchanged.
  GString expected("C:\\Dir\\\"Quoted\" \xc3\xa4 #include \"x\"\r\n");
  EXPECT_STREQ(text.getText().cstring(), expected.cstring());
  // Outside the quotes, # and include are read as two bare words and land in the bag.
  EXPECT_TRUE(text.params.containsKey("#"));
  EXPECT_TRUE(text.params.containsKey("include"));
}

// The fixed fields come first, with positions and sizes in six decimals, and the entry from the
// bag follows; default has an empty value and so prints as a pair of quotes.
TEST(GDialogResourceTest, TextForm)
{
  GComponentParams c("pushbutton(id=X text=%T hint=%H constraints=South xpos=1.5 ypos=2 width=10 height=1.3 "
                     "disabled default)");
  EXPECT_STREQ(c.toString().cstring(),
               "typeName=pushbutton, textID=\"%T\", hintID=\"%H\", constraints=South, pos=[1.500000,2.000000], "
               "size=[10.000000,1.300000], disabled=true, toggleOn=false, hidden=false, oily=false, default=\"\"");
}

TEST(GDialogResourceTest, WallPaperParamsCopy)
{
  GWallPaperParams a("tile.bmp", true, GWallPaperParams::MODE_CENTER);
  // Starts with a different value in all three fields, so a field left out by the assignment would
  // show.
  GWallPaperParams b("", false, GWallPaperParams::MODE_TILE);
  b = a;
  EXPECT_STREQ(b.bitmap.cstring(), "tile.bmp");
  EXPECT_TRUE(b.active);
  EXPECT_EQ(b.mode, GWallPaperParams::MODE_CENTER);
}
