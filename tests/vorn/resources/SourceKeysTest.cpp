// Every resource that the sources name must be in the program's script: the
// "%Key" text literals, and the IDs given as string literals to the calls
// that look resources up. The scan is generic so that it keeps covering the
// application as it grows.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "VornRcSupport.h"
#include "support/TempDir.h"
#include "quor/exceptions/GRcException.h"

namespace {

// Finds resource names in C++ source by scanning its text, then checks each against the compiled
// script. Lex blanks comments and the contents of literals without moving any offset, and
// ScanSource uses those offsets to tie literals to the calls around them. What it finds are pairs
// of kind and ID, which Defined looks up in the resource table. There is no preprocessing or type
// checking, so the bare name of a call decides the kind. The first test pins the scanner on small
// samples, the second runs it over the source tree.
enum class Kind { Text, Icon, Menu, Accel, Toolbar, Dialog };

struct Use {
  Kind kind;
  // A text ID is stored without its leading percent sign, an icon ID with it. Both forms of a text
  // key thus give one entry.
  std::string id;
  // Orders by kind, then by ID, so that uses can be set members and map keys. The same ID under
  // two kinds stays two uses.
  bool operator<(const Use& other) const { return kind != other.kind ? kind < other.kind : id < other.id; }
  bool operator==(const Use& other) const { return kind == other.kind && id == other.id; }
};

// The calls whose string arguments are resource IDs, by the kind they name.
const std::map<std::string, Kind>& LookupCalls()
{
  // Names match exactly, including case. A new lookup function has to be added here, or its plain
  // IDs go unchecked; only "%Key" literals are found without it.
  static const std::map<std::string, Kind> calls = {
      {"LoadText", Kind::Text},
      {"loadText", Kind::Text},
      {"LocalText", Kind::Text},
      {"getTextResource", Kind::Text},
      {"GetIcon", Kind::Icon},
      {"getIconResource", Kind::Icon},
      {"getMenuResource", Kind::Menu},
      {"setPopupMenu", Kind::Menu},
      {"getAccelResource", Kind::Accel},
      {"setAccelTable", Kind::Accel},
      {"getToolbarResource", Kind::Toolbar},
      {"getDialogResource", Kind::Dialog},
      {"findDialogResource", Kind::Dialog},
      {"newDialogFrame", Kind::Dialog},
      {"executeDialog", Kind::Dialog},
      {"makeDialog", Kind::Dialog},
  };
  return calls;
}

struct Literal {
  size_t start;  // Offset of the opening quote in the source.
  size_t end;    // Offset just after the closing quote.
  // An escape is reduced to the character after the backslash, so \" gives a quote and \n gives
  // the letter n. Raw strings are taken as written, without their delimiters.
  std::string text;
};

// The source with comments blanked, and its string literals. Blanking keeps
// offsets, so that literals can be matched to the calls around them.
void Lex(const std::string& source, std::string& code, std::vector<Literal>& literals)
{
  // Works on a copy of the same length. Quotes stay but the contents of literals become blanks, so
  // a parenthesis in a string can't upset the matching of calls later.
  code = source;
  size_t i = 0;
  while (i < code.size()) {
    char c = code[i];
    if (c == '/' && i + 1 < code.size() && code[i + 1] == '/') {
      while (i < code.size() && code[i] != '\n')
        code[i++] = ' ';
    } else if (c == '/' && i + 1 < code.size() && code[i + 1] == '*') {
      size_t close = code.find("*/", i + 2);
      size_t stop = close == std::string::npos ? code.size() : close + 2;
      for (; i < stop; i++)
        if (code[i] != '\n')
          code[i] = ' ';
    } else if (c == 'R' && i + 1 < code.size() && code[i + 1] == '"' &&
               (i == 0 || !(std::isalnum(static_cast<unsigned char>(code[i - 1])) || code[i - 1] == '_'))) {
      size_t open = code.find('(', i + 2);
      if (open == std::string::npos)
        return;
      // A raw string ends only at its own delimiter: for R"x(ab)x" the closing text is )x".
      std::string closing = ")" + code.substr(i + 2, open - i - 2) + "\"";
      size_t close = code.find(closing, open + 1);
      size_t stop = close == std::string::npos ? code.size() : close + closing.size();
      literals.push_back({i + 1, stop, code.substr(open + 1, close == std::string::npos ? 0 : close - open - 1)});
      // Spares the quotes at both ends. For R"(ab)" at offset 0, stop is 7, offsets 2 to 5 are
      // blanked and the quotes at 1 and 6 remain.
      for (size_t j = i + 2; j + 1 < stop; j++)
        code[j] = ' ';
      i = stop;
    } else if (c == '"' || c == '\'') {
      size_t start = i++;
      std::string text;
      // Stopping at the line break keeps a lone apostrophe from swallowing the lines that follow.
      while (i < code.size() && code[i] != c && code[i] != '\n') {
        if (code[i] == '\\' && i + 1 < code.size()) {
          // Taking two characters at once keeps an escaped quote from ending the literal.
          text += code[i + 1];
          code[i] = code[i + 1] = ' ';
          i += 2;
        } else {
          text += code[i];
          code[i++] = ' ';
        }
      }
      // Character literals are blanked too, so '(' isn't counted as a parenthesis, but they are
      // never recorded as names.
      if (c == '"')
        literals.push_back({start, i + 1, text});
      i++;
    } else {
      i++;
    }
  }
}

bool IsResourceID(const std::string& text)
{
  // The whole text must be one identifier with at most one percent sign before it, which drops
  // messages such as "No such dialog: %s".
  static const std::regex id("%?[A-Za-z_][A-Za-z0-9_]*");
  return std::regex_match(text, id);
}

// The resources that one source file names.
std::set<Use> ScanSource(const std::string& source)
{
  std::string code;
  std::vector<Literal> literals;
  Lex(source, code, literals);
  std::set<Use> uses;
  // Start offsets of literals already claimed by a lookup. Without them an icon such as
  // "%STDICON_MENUITEM_SUBMENU" would be counted as a text as well.
  std::set<size_t> inLookups;

  // Matches anything shaped like a name before a parenthesis, keywords and declarations included;
  // the table of calls sorts them out. A match ends at the parenthesis, so calls nested in the
  // arguments are found in their turn.
  static const std::regex call("\\b([A-Za-z_][A-Za-z0-9_]*)\\s*\\(");
  for (auto it = std::sregex_iterator(code.begin(), code.end(), call); it != std::sregex_iterator(); ++it) {
    auto found = LookupCalls().find((*it)[1].str());
    if (found == LookupCalls().end())
      continue;
    // The match ends with the opening parenthesis, so this is its offset.
    size_t open = static_cast<size_t>(it->position(0) + it->length(0)) - 1;
    int depth = 0;
    size_t close = open;
    // Walks to the parenthesis that balances the opening one, or to the end of the source if there
    // is none.
    for (; close < code.size(); close++) {
      if (code[close] == '(')
        depth++;
      else if (code[close] == ')' && --depth == 0)
        break;
    }
    // Any argument position counts, and so do literals inside nested calls. In
    // setPopupMenu("UserMenu", fancy("x y")) both are looked at, and "x y" is dropped for its
    // blank.
    for (const Literal& literal : literals) {
      if (literal.start <= open || literal.start >= close || !IsResourceID(literal.text))
        continue;
      inLookups.insert(literal.start);
      std::string id = literal.text;
      if (found->second == Kind::Text && id[0] == '%')
        id = id.substr(1);
      uses.insert({found->second, id});
    }
  }

  // A text key anywhere else: "%" and a name, unless the literal is a format
  // (a printf conversion such as "%lld", or followed by its arguments).
  static const std::regex key("%([A-Za-z][A-Za-z0-9_]{3,})");
  // Tells a format from a key by what directly follows the closing quote. "%s_iniFile" followed by
  // a comma and GVArgs is skipped, while a key inside GStringl("...") has a parenthesis before the
  // comma and is kept.
  static const std::regex formatUse("^\\s*,\\s*GVArgs");
  for (const Literal& literal : literals) {
    std::smatch match;
    if (inLookups.count(literal.start) != 0 || !std::regex_match(literal.text, match, key))
      continue;
    if (std::regex_search(code.substr(literal.end, 64), formatUse))
      continue;
    // The captured group leaves out the percent sign, matching how lookups store text IDs.
    uses.insert({Kind::Text, match[1].str()});
  }
  return uses;
}

// Gives the words the script language uses, so a failure names the kind as it would be written
// there.
const char* KindName(Kind kind)
{
  switch (kind) {
  case Kind::Text:
    return "text";
  case Kind::Icon:
    return "icon";
  case Kind::Menu:
    return "menu";
  case Kind::Accel:
    return "acceltable";
  case Kind::Toolbar:
    return "toolbar";
  case Kind::Dialog:
    return "dialog";
  }
  return "?";
}

// Asks only the lookup that belongs to the kind, so a menu can't stand in for a dialog of the same
// name. Texts also accept an icon, whose percent sign is put back first.
bool Defined(const GResourceTable& table, const Use& use)
{
  GString id(use.id.c_str());
  switch (use.kind) {
  case Kind::Text:
    // Icons of the library are named "%NAME" too, and some reach their
    // lookup through a constructor's icon parameter.
    return table.getTextResource(id) != nullptr || table.getIconResource("%" + id) != nullptr;
  case Kind::Icon:
    return table.getIconResource(id) != nullptr;
  case Kind::Menu:
    return table.getMenuResource(id) != nullptr;
  case Kind::Accel:
    return table.getAccelResource(id) != nullptr;
  case Kind::Toolbar:
    return table.getToolbarResource(id) != nullptr;
  case Kind::Dialog:
    return table.getDialogResource(id) != nullptr;
  }
  return false;
}

}  // namespace

// The scanner itself, on the forms the sources use.
TEST(SourceKeysTest, ScannerFindsKeysAndLookupsAndSkipsFormatsAndComments)
{
  struct Case {
    const char* name;
    const char* source;
    std::vector<Use> expected;
  } cases[] = {
      {"text key", "GStringl msg(\"%Txt_FP_UpDir\");", {{Kind::Text, "Txt_FP_UpDir"}}},
      {"key used as a format",
       "GString s(GStringl(\"%Txt_Err_CreateFileX\"), GVArgs(path));",
       {{Kind::Text, "Txt_Err_CreateFileX"}}},
      {"format with its arguments", "GString s(\"%s_iniFile\", GVArgs(base)); GString t(\"%lld\");", {}},
      {"short conversions", "x = \"%E\"; y = \"%f\"; z = \"%lu\";", {}},
      {"comments", "// \"%Txt_InLineComment\"\n/* GetIcon(\"IDP_INBLOCK\") */ int x;", {}},
      {"icon lookup keeps its percent sign",
       "GIcon::GetIcon(\"%STDICON_MENUITEM_SUBMENU\", false);",
       {{Kind::Icon, "%STDICON_MENUITEM_SUBMENU"}}},
      {"dialog as a later argument",
       "prog.executeDialog(parent, \"DlgCopyFile\", this);",
       {{Kind::Dialog, "DlgCopyFile"}}},
      {"nested call and several kinds",
       "setAccelTable(\"MainAccel\"); setPopupMenu(\"UserMenu\", fancy(\"x y\")); "
       "table.getToolbarResource(\"MainToolbar\"); LoadText(\"%Txt_A_B\", 1, 0);",
       {{Kind::Accel, "MainAccel"}, {Kind::Menu, "UserMenu"}, {Kind::Toolbar, "MainToolbar"}, {Kind::Text, "Txt_A_B"}}},
      {"message texts are no IDs", "newDialogFrame(GString(\"No such dialog: %s\"), handler);", {}},
      {"raw string", "const char* s = R\"(\"%Txt_NotAKey\")\"; GStringl k(\"%Txt_Real\");", {{Kind::Text, "Txt_Real"}}},
      {"escaped quote",
       "const char* s = \"a \\\"%Txt_Quoted\\\" b\"; GStringl k(\"%Txt_After\");",
       {{Kind::Text, "Txt_After"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::set<Use> found = ScanSource(c.source);
    // Turned into a set, so the order in the table of cases doesn't matter.
    std::set<Use> expected(c.expected.begin(), c.expected.end());
    // Compares whole sets, so a missing use fails here; the loop below names only the unexpected
    // ones.
    EXPECT_TRUE(found == expected) << "found " << found.size() << ", expected " << expected.size();
    for (const Use& use : found)
      EXPECT_TRUE(expected.count(use) == 1) << "unexpected " << KindName(use.kind) << " " << use.id;
  }
}

TEST(SourceKeysTest, EveryResourceTheSourcesNameIsInTheScript)
{
  aptr<GResourceTable> table;
  try {
    table = CompileVornRc();
  } catch (GRcException& e) {
    // Shows the compiler's message and leaves the test, so the table isn't used after a failed
    // compilation.
    FAIL() << e.getMessage().cstring();
  }
  std::map<Use, std::string> uses;  // Each use with the first file naming it.
  std::filesystem::path src = std::filesystem::path(TARVO_SOURCE_DIR) / "src";
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
    std::string extension = entry.path().extension().string();
    if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h"))
      continue;
    files++;
    // emplace leaves an existing entry alone, which keeps the first file met for each use.
    for (const Use& use : ScanSource(support::ReadFile(entry.path().string())))
      uses.emplace(use, std::filesystem::relative(entry.path(), src).string());
  }
  // Guards against passing on nothing: a wrong directory or filter would find no uses and so no
  // missing resources.
  ASSERT_GT(files, 100);
  // The library already looks up at least this one.
  EXPECT_TRUE(uses.count({Kind::Text, "ERROR_Unknown_Error"}) == 1);
  // Expectations rather than assertions, so that one run lists every missing resource.
  for (const auto& [use, file] : uses)
    EXPECT_TRUE(Defined(*table, use)) << KindName(use.kind) << " \"" << use.id << "\" named in src/" << file
                                      << " is not in resources/vorn.rc";
}
