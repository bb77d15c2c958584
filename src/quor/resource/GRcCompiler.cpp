/*
 * Turns a script into a resource table, one statement at a time. ParseResources calls
 * parseStatement until that reports the end; parseStatement reads the ID, the "=" and the kind,
 * and CompileInto creates the resource, lets it read its body and stores it. They share the
 * tokenizer's position, so a body reader has to stop right after its own last token, where the
 * next statement begins. The strings defined here are also what the tokenizer and the body readers
 * compare with.
 */
#include "quor/resource/GRcCompiler.h"

#include <memory>

#include "quor/exceptions/GRcException.h"
#include "quor/primitives/GVArgs.h"
#include "quor/resource/GAccelResource.h"
#include "quor/resource/GDialogResource.h"
#include "quor/resource/GIconResource.h"
#include "quor/resource/GMenuResource.h"
#include "quor/resource/GRcTokenizer.h"
#include "quor/resource/GResourceTable.h"
#include "quor/resource/GTextResource.h"
#include "quor/resource/GToolbarResource.h"
#include "quor/sys/GSystem.h"
#include "quor/util/GLog.h"

// These objects are built before main in the order of this file, but in no fixed order relative to
// other source files, so static initializers elsewhere must not count on them.
const GString GRcCompiler::LeftParen("(");
const GString GRcCompiler::RightParen(")");
const GString GRcCompiler::Equal("=");
const GString GRcCompiler::Comma(",");
// The tokenizer's readToken joins such pairs into one token by its own character rules, so a
// changed mark here needs a matching change there.
const GString GRcCompiler::CommentStart("/*");
const GString GRcCompiler::CommentEnd("*/");
const GString GRcCompiler::LineComment("//");

const GString GRcCompiler::Hash("#");
// The names stand without "#", because the tokenizer gives "#" as a token of its own and the name
// as the next one.
const GString GRcCompiler::DirInclude("include");
const GString GRcCompiler::DirDefine("define");
const GString GRcCompiler::DirUndef("undef");
const GString GRcCompiler::DirIf("if");
const GString GRcCompiler::DirIfdef("ifdef");
const GString GRcCompiler::DirIfndef("ifndef");
const GString GRcCompiler::DirElse("else");
const GString GRcCompiler::DirEndif("endif");
const GString GRcCompiler::DirError("error");
const GString GRcCompiler::DirWarning("warning");
const GString GRcCompiler::DirLog("log");
const GString GRcCompiler::DirDebug("debug");

// Keywords are not reserved words. The first token of a statement is taken as the ID without being
// compared, so a resource may be called "menu".
const GString GRcCompiler::KwText("text");
const GString GRcCompiler::KwIcon("icon");
const GString GRcCompiler::KwMenu("menu");
const GString GRcCompiler::KwToolbar("toolbar");
const GString GRcCompiler::KwDialog("dialog");
const GString GRcCompiler::KwAccelTable("acceltable");

const GString GRcCompiler::KwHint("hint");
// Index i holds the word with the number i + 1, so KwAlt[0] is "alt1". Tokens are compared whole,
// which keeps these apart from the plain "alt" of KwAltKey.
const GString GRcCompiler::KwAlt[9] = {"alt1", "alt2", "alt3", "alt4", "alt5", "alt6", "alt7", "alt8", "alt9"};
const GString GRcCompiler::KwPopup("popup");
const GString GRcCompiler::KwItem("item");
const GString GRcCompiler::KwSeparator("separator");
const GString GRcCompiler::KwId("id");
const GString GRcCompiler::KwKey("key");
const GString GRcCompiler::KwDisabled("disabled");
const GString GRcCompiler::KwInvisible("invisible");
const GString GRcCompiler::KwUserData1("userdata1");
const GString GRcCompiler::KwUserData("userdata");
const GString GRcCompiler::KwControl("control");
const GString GRcCompiler::KwAltKey("alt");
const GString GRcCompiler::KwShift("shift");
const GString GRcCompiler::KwNum("num");
const GString GRcCompiler::KwUp("up");
const GString GRcCompiler::KwWidth("width");
const GString GRcCompiler::KwHeight("height");
const GString GRcCompiler::KwColorBits("colorbits");
const GString GRcCompiler::KwPalette("palette");
const GString GRcCompiler::KwPixels("pixels");
const GString GRcCompiler::KwLayout("layout");
const GString GRcCompiler::KwCloseButton("closebutton");
const GString GRcCompiler::KwResizable("resizable");
const GString GRcCompiler::KwXPos("xpos");
const GString GRcCompiler::KwYPos("ypos");
const GString GRcCompiler::KwConstraints("constraints");
const GString GRcCompiler::KwOily("oily");
const GString GRcCompiler::KwToggleOn("toggleon");
const GString GRcCompiler::KwHidden("hidden");

namespace {

// Creates the resource, lets it read its body and stores it only when the
// whole body was read; a failing body takes the resource with it.
template <class R>
void CompileInto(GKeyBag<R>& bag, const GString& id, int duplicateCode, GRcTokenizer& tokenizer, GResourceTable& table)
{
  // Each kind has its own bag, so a text and a menu may share an ID. Testing before the body is
  // read reports a repeated ID at its own statement.
  if (bag.containsKey(id))
    gthrow_(GRcException(tokenizer, duplicateCode, GVArgs(id)));
  std::unique_ptr<R> resource(new R(id));
  // The body reader gets the whole table, so the test above does not settle that the ID is still
  // free when put is called.
  resource->loadFromScript(tokenizer, &table);
  // Ownership passes to the bag only when it took the resource.
  if (!bag.put(id, resource.get(), true))
    gthrow_(GRcException(tokenizer, duplicateCode, GVArgs(id)));
  resource.release();
}

}  // namespace

aptr<GResourceTable> GRcCompiler::ParseResources(GRcTokenizer& tokenizer)
{
  unsigned long long start = GSystem::CurrentTimeMillis();
  aptr<GResourceTable> table(new GResourceTable());
  while (parseStatement(tokenizer, *table))
    ;
  if (GLog::Filter(GLog::TEST)) {
    GString elapsed;
    elapsed += static_cast<long long>(GSystem::CurrentTimeMillis() - start);
    GLog::Log(nullptr, nullptr, __FILE__, __LINE__, "GRcCompiler::ParseResources(GRcTokenizer &)",
              GString("Finished. Time used: %s ms.", GVArgs(elapsed)));
  }
  return table;
}

bool GRcCompiler::parseStatement(GRcTokenizer& tokenizer, GResourceTable& table)
{
  // The script may end here, between statements. The reads below do not accept the end, so an ID
  // with nothing after it is error 77.
  const GRcToken& first = tokenizer.nextPreCompiledToken(true);
  if (first.isEmpty())
    return false;
  // The ID has to be copied: first refers to the tokenizer's one token, which the next read
  // refills with "=" and then with the kind.
  GString id(first.getText());
  // The comparisons below are safe from refilling because CompileInto reads on only after one has
  // matched, and the chain ends there.
  const GRcToken& kind = tokenizer.nextTokenAfterEquals();
  if (kind == KwText)
    CompileInto(table.getTextResources(), id, 25, tokenizer, table);
  else if (kind == KwIcon)
    CompileInto(table.getIconResources(), id, 26, tokenizer, table);
  else if (kind == KwMenu)
    CompileInto(table.getMenuResources(), id, 27, tokenizer, table);
  else if (kind == KwToolbar)
    CompileInto(table.getToolbarResources(), id, 28, tokenizer, table);
  else if (kind == KwDialog)
    CompileInto(table.getDialogResources(), id, 29, tokenizer, table);
  else if (kind == KwAccelTable)
    CompileInto(table.getAccelResources(), id, 30, tokenizer, table);
  else
    gthrow_(GRcException(tokenizer, 9, GVArgs(id)));
  return true;
}
