/*
 * Runs whole scripts through GRcCompiler and checks the GResourceTable that comes out, or the
 * error code that stops the run. The tokenizer delivers preprocessed tokens, the compiler picks a
 * reader by the kind named after the equals sign, and the finished resource goes into the table's
 * bag for that kind. IDs are unique within a kind, not across kinds. A large table of one-line
 * scripts ties error codes to the input that raises them, so a change in the order of checks in a
 * reader shows up here as a different code.
 */
#include <gtest/gtest.h>

#include <string>

#include "RcTestSupport.h"
#include "quor/resource/GAccelResource.h"
#include "quor/resource/GDialogResource.h"
#include "quor/resource/GIconResource.h"
#include "quor/resource/GMenuResource.h"
#include "quor/resource/GTextResource.h"
#include "quor/resource/GToolbarResource.h"

TEST(GRcCompilerTest, EmptyScriptsYieldAnEmptyTable)
{
  // The third script has a directive on the same line as a comment, and a text inside an #ifdef
  // whose symbol is not defined. That statement must leave no trace in the table.
  for (const char* script : {"", "// only a comment\n", "/* a */ #define X 1\n#ifdef Y\nT = text(\"x\")\n#endif\n"}) {
    aptr<GResourceTable> table = CompileScript(script);
    EXPECT_EQ(table->getTextResources().getCount(), 0) << script;
    EXPECT_EQ(table->getDialogResources().getCount(), 0) << script;
  }
}

TEST(GRcCompilerTest, EveryKindCompilesIntoItsOwnBag)
{
  // Six statements share one ID, which is no duplicate because their kinds differ. The last one
  // shows that an ID may be quoted and may then contain a space.
  aptr<GResourceTable> table = CompileScript("Same = text(\"a text\")\n"
                                             "Same = icon(width=1 height=1 pixels(FF0000))\n"
                                             "Same = menu(item(id=cmdA))\n"
                                             "Same = toolbar(item(id=cmdA))\n"
                                             "Same = acceltable(cmdA(key=VK_F1))\n"
                                             "Same = dialog()()\n"
                                             "\"Quoted ID\" = text(\"q\")\n");
  ASSERT_NE(table->getTextResource("Same"), nullptr);
  EXPECT_STREQ(table->getTextResource("Same")->getText().cstring(), "a text");
  EXPECT_NE(table->getIconResource("Same"), nullptr);
  EXPECT_NE(table->getMenuResource("Same"), nullptr);
  EXPECT_NE(table->getToolbarResource("Same"), nullptr);
  EXPECT_NE(table->getAccelResource("Same"), nullptr);
  EXPECT_NE(table->getDialogResource("Same"), nullptr);
  EXPECT_NE(table->getTextResource("Quoted ID"), nullptr);
}

TEST(GRcCompilerTest, LookupsAreExactAndMissingIDsGiveNull)
{
  aptr<GResourceTable> table = CompileScript("DlgCopyFile = dialog()()");
  EXPECT_NE(table->getDialogResource("DlgCopyFile"), nullptr);
  // IDs are compared with their letter case, unlike key names in accelerator tables, where VK_F1
  // and vk_f1 collide.
  EXPECT_EQ(table->getDialogResource("dlgcopyfile"), nullptr);
  // The ID exists, but as a dialog. A lookup does not search the other kinds.
  EXPECT_EQ(table->getTextResource("DlgCopyFile"), nullptr);
  EXPECT_EQ(table->getMenuResource(""), nullptr);
}

TEST(GRcCompilerTest, ScriptWithIncludesMacrosAndConditionsCompiles)
{
  RcScriptDir dir;
  dir.write("texts.rc",
            "#ifdef GERMAN\nTxt_Hello = text(\"Hallo\")\n#else\nTxt_Hello = text(APPNAME \", hello\")\n#endif\n");
  // APPNAME must be defined before the #include, because the included text uses it while it is
  // being read. GERMAN is not defined, so the #else branch supplies the text. W is an expression
  // and holds 40 by the time the dialog's width is read.
  GString main = dir.write("main.rc", "#define APPNAME \"Tarvo\"\n#define W (20 + 20)\n#include \"texts\"\n"
                                      "DlgMain = dialog(text=%Txt_Hello width=W height=10)\n"
                                      "  (statictext(id=Label text=APPNAME))\n");
  // With true the string is the path of a script file; with false, as in other tests, it is the
  // script itself.
  GRcTokenizer tokenizer(main, true);
  aptr<GResourceTable> table = GRcCompiler::ParseResources(tokenizer);
  ASSERT_NE(table->getTextResource("Txt_Hello"), nullptr);
  EXPECT_STREQ(table->getTextResource("Txt_Hello")->getText().cstring(), "Tarvo, hello");
  GDialogResource* dlg = table->getDialogResource("DlgMain");
  ASSERT_NE(dlg, nullptr);
  EXPECT_DOUBLE_EQ(dlg->getSize().width, 40.0);
  EXPECT_STREQ(dlg->getComponents().get(0).getText().cstring(), "Tarvo");
}

// One small script per error code that the compiler and the readers of the
// resource kinds raise, each with the case that raises it.
TEST(GRcCompilerTest, EveryErrorCodeIsRaisedByItsCase)
{
  // Some rows depend on how the tokenizer splits text. "width=-2" is error 82 because the minus is
  // a token of its own and no number, while "(0-2)" is evaluated as an expression and reaches the
  // range check, error 33. "palette(0, 1)" is 98 since the comma is read as a palette entry. In
  // "popup(text=P) item(id=a)" the word item stands where the popup's body must open, hence 14.
  struct Case {
    int code;
    const char* script;
  } cases[] = {
      // Statements.
      {9, "X = TEXT(\"a\")"},
      {13, "X text(\"a\")"},
      {77, "X"},
      {77, "X = text(\"a\""},
      {25, "X = text(\"a\") X = text(\"b\")"},
      {26, "X = icon(width=1 height=1 pixels(000000)) X = icon()"},
      {27, "X = menu() X = menu()"},
      {28, "X = toolbar() X = toolbar()"},
      {29, "X = dialog()() X = dialog()()"},
      {30, "X = acceltable() X = acceltable()"},
      // Texts.
      {14, "X = text \"a\""},
      {9, "X = text(\"a\" bogus)"},
      {32, "X = text(%Other)"},
      {32, "X = text(hint=\"h\")"},
      {48, "X = text(\"a\" text=\"b\")"},
      {52, "X = text(\"a\" hint=\"h\" hint=\"i\")"},
      {84, "X = text(\"a\" alt1=\"1\" alt1=\"2\")"},
      {88, "X = text(\"a\" alt5=\"1\" alt5=\"2\")"},
      {92, "X = text(\"a\" alt9=\"1\" alt9=\"2\")"},
      // Icons.
      {14, "X = icon width=1"},
      {9, "X = icon(depth=1)"},
      {33, "X = icon(width=0)"},
      {33, "X = icon(width=100000)"},
      {34, "X = icon(height=(0-2))"},
      {34, "X = icon(height=5000)"},
      {35, "X = icon(colorbits=2)"},
      {36, "X = icon(width=1 pixels(0))"},
      {37, "X = icon(width=1 height=1)"},
      {37, "X = icon(width=1 height=1 pixels())"},
      {38, "X = icon(width=2 height=1 pixels(FF0000))"},
      {40, "X = icon(width=1 height=1 pixels(000000) pixels(000000))"},
      {41, "X = icon(colorbits=4 colorbits=4)"},
      {42, "X = icon(height=1 height=1)"},
      {43, "X = icon(width=2 width=2)"},
      {81, "X = icon(width=wide)"},
      {93, "X = icon(palette(0))"},
      {94, "X = icon(colorbits=0 palette(0))"},
      {95, "X = icon(width=1 height=1 colorbits=4 pixels(0) palette(0))"},
      {96, "X = icon(colorbits=4 palette(0 1 2 3 4 5 6 7 8 9 A B C D E F) palette(0))"},
      {97, "X = icon(colorbits=4 palette(0 1 2 3 4 5 6 7 8 9 A B C D E))"},
      {97, "X = icon(colorbits=4 palette(0 1 2 3 4 5 6 7 8 9 A B C D E F 10))"},
      {98, "X = icon(colorbits=4 palette(0 1 G))"},
      {98, "X = icon(colorbits=4 palette(0, 1))"},
      // Accelerator tables.
      {14, "X = acceltable cmdA"},
      {14, "X = acceltable(cmdA key=VK_F1)"},
      {14, "X = acceltable(cmdA(key=VK_F1), cmdB(key=VK_F2))"},
      {9, "X = acceltable(cmdA(key=VK_F1 meta))"},
      {13, "X = acceltable(cmdA(key VK_F1))"},
      {18, "X = acceltable(cmdA(key=F5))"},
      {18, "X = acceltable(cmdA(key=VK_NUMLOCK))"},
      {47, "X = acceltable(cmdA(key=VK_F1 userdata=a userdata=b))"},
      {49, "X = acceltable(cmdA(key=VK_F1 key=VK_F1))"},
      {50, "X = acceltable(cmdA(control))"},
      {51, "X = acceltable(cmdA(key=VK_F1) cmdB(key=vk_f1))"},
      {51, "X = acceltable(cmdA(key=A control) cmdA(control key=a))"},
      // Menus.
      {14, "X = menu item"},
      {14, "X = menu(item id=a)"},
      {14, "X = menu(popup(text=P) item(id=a))"},
      {9, "X = menu(entry(id=a))"},
      {9, "X = menu(item(id=a bogus))"},
      {16, "X = menu(separator(id=a))"},
      {17, "X = menu(popup(text=P key=VK_F1)())"},
      {17, "X = menu(separator(key=VK_F1))"},
      {19, "X = menu(separator(invisible))"},
      {21, "X = menu(separator(disabled))"},
      {22, "X = menu(item(text=T))"},
      {23, "X = menu(item(id=a hint=H))"},
      {23, "X = menu(popup()())"},
      {44, "X = menu(item(id=a id=b))"},
      {45, "X = menu(item(id=a icon=i icon=j))"},
      {47, "X = menu(item(id=a userdata1=u userdata1=v))"},
      {48, "X = menu(item(id=a text=t text=u))"},
      {49, "X = menu(item(id=a key=VK_F1 key=VK_F2))"},
      {52, "X = menu(item(id=a text=t hint=h hint=i))"},
      // Tool bars.
      {14, "X = toolbar item"},
      {14, "X = toolbar(separator)"},
      {9, "X = toolbar(ITEM(id=a))"},
      {9, "X = toolbar(item(id=a bogus))"},
      {13, "X = toolbar(item(id a))"},
      {44, "X = toolbar(item(id=a id=a))"},
      {45, "I = icon(width=1 height=1 pixels(000000)) X = toolbar(item(id=a icon=I icon=I))"},
      {47, "X = toolbar(item(id=a userdata=u userdata=u))"},
      {48, "X = toolbar(item(id=a text=t text=t))"},
      {52, "X = toolbar(item(id=a text=t hint=h hint=h))"},
      {62, "X = toolbar(item(id=a icon=Later)) Later = icon(width=1 height=1 pixels(000000))"},
      {68, "X = toolbar(item(text=t))"},
      {69, "X = toolbar(item(id=a hint=h))"},
      // Dialogs.
      {14, "X = dialog text=a"},
      {14, "X = dialog() pushbutton()"},
      {14, "X = dialog()(pushbutton id=a)"},
      {9, "X = dialog(bogus)()"},
      {13, "X = dialog(text \"a\")()"},
      {33, "X = dialog(width=0)()"},
      {33, "X = dialog()(pushbutton(width=(0-2)))"},
      {82, "X = dialog()(pushbutton(width=-2))"},
      {34, "X = dialog(height=0)()"},
      {42, "X = dialog(height=1 height=2)()"},
      {43, "X = dialog()(pushbutton(width=1 width=2))"},
      {44, "X = dialog()(pushbutton(id=a id=b))"},
      {45, "X = dialog(icon=a icon=b)()"},
      {46, "X = dialog(layout=border layout=grid)()"},
      {48, "X = dialog(text=a text=b)()"},
      {53, "A = acceltable() X = dialog(acceltable=A acceltable=A)()"},
      {54, "M = menu() X = dialog(menu=M menu=M)()"},
      {55, "T = toolbar() X = dialog(toolbar=T toolbar=T)()"},
      {56, "X = dialog()(pushbutton(xpos=3 xpos=5))"},
      {57, "X = dialog(ypos=3 ypos=5)()"},
      {63, "X = dialog(acceltable=None)()"},
      {64, "X = dialog(menu=Later)() Later = menu()"},
      {65, "X = dialog(toolbar=None)()"},
      {66, "X = dialog()(PushButton())"},
      {67, "X = dialog()(pushbutton(id=A) statictext(id=B) pushbutton(id=A))"},
      {77, "X = dialog()(pushbutton(id=a"},
      {82, "X = dialog(xpos=left)()"},
  };
  // Other rows fix rules on order and equality. "icon=Later" and "menu=Later" fail although the
  // resource follows in the same script: a reference has to name something already defined. "key=A
  // control" and "control key=a" are the same key, so the second is a duplicate, error 51.
  // Palettes of 15 and of 17 entries are both 97, because a 16-colour icon needs exactly 16.
  for (const Case& c : cases) {
    // Declared inside the loop so that the failure output can't show the message of an earlier
    // case.
    std::string message;
    EXPECT_EQ(RcErrorCode(c.script, &message), c.code) << c.script << "\n" << message;
  }
}

TEST(GRcCompilerTest, UnknownKindNamesTheStatementID)
{
  std::string message;
  // Kind names are lower case, so "Dialog" is unknown. The message quotes the statement's ID and
  // not the misspelt kind, which is what a script writer will see.
  EXPECT_EQ(RcErrorCode("MyId = Dialog()()", &message), 9);
  EXPECT_EQ(RcErrorLine(message), "Unknown token: MyId");
}

TEST(GRcCompilerTest, DuplicateIsRaisedBeforeTheBodyIsRead)
{
  std::string message;
  // The second body is malformed and never closed, so reading it would raise some other error.
  // Code 25 proves that the ID is looked up first.
  EXPECT_EQ(RcErrorCode("X = text(\"a\")\nX = text(this is no body", &message), 25);
  EXPECT_EQ(RcErrorLine(message), "Specified TEXT ID already defined: X");
}
