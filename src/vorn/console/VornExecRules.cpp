// How a command line is read before it runs.
//
// Index: shell syntax and quoting - macro expansion - the program name -
// separate-session programs.

#include "vorn/console/VornExecRules.h"

#include <cstring>
#include <vector>

#include "quor/util/GProcessLauncher.h"
#include "quor/vfs/GFile.h"
#include "vorn/console/VornAliases.h"
#include "vorn/console/VornSepSessionApps.h"

namespace {

bool IsSpace(char c)
{
  // Wider than the tokenizer's idea of a blank, which is the plain space alone.
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsRedirection(char c)
{
  return c == '|' || c == '<' || c == '>';
}

struct Token {
  // Without the surrounding quotes; quote holds which kind they were, 0 for a bare word.
  GString text;
  char quote = 0;
  // Whether blanks stood before it in the text.
  bool afterBlank = false;
};

// Blanks separate tokens; a double quote or an apostrophe starts a token
// that runs to the same quote again. A quoted part glued to a word stays
// glued to it, so that name="a b" keeps its meaning.
std::vector<Token> Tokenize(const GString& cmd)
{
  std::vector<Token> tokens;
  const int n = cmd.length();
  int i = 0;
  bool blank = false;
  while (i < n) {
    if (cmd[i] == ' ') {
      blank = true;
      i++;
      continue;
    }
    Token t;
    // A run of spaces shrinks to this one flag, and leading spaces are forgotten. In name="a b"
    // the quoted token has it false, so the two parts are joined again on output.
    t.afterBlank = blank && !tokens.empty();
    blank = false;
    const char c = cmd[i];
    if (c == '"' || c == '\'') {
      t.quote = c;
      int end = i + 1;
      while (end < n && cmd[end] != c)
        end++;
      t.text = cmd.substring(i + 1, end);
      // An unclosed quote takes the rest of the text. ExpandMacros writes both quotes back, so "a
      // b without its end comes out closed.
      i = end < n ? end + 1 : n;
    } else {
      int end = i;
      while (end < n && cmd[end] != ' ' && cmd[end] != '"' && cmd[end] != '\'')
        end++;
      t.text = cmd.substring(i, end);
      i = end;
    }
    tokens.push_back(t);
  }
  return tokens;
}

GString QuoteValue(const GString& value, VornExecRules::Quoting quoting)
{
  if (quoting == VornExecRules::Quoting::Shell)
    return VornExecRules::QuoteForShell(value);
  return GProcessLauncher::QuoteParameter(value);
}

const GString* MacroValue(const GString& token, const VornExecRules::MacroValues& v)
{
  // The whole token must be the macro: !d is replaced, while x!d and !dir stay as typed. The
  // result points into v.
  if (token.length() != 2 || token[0] != '!')
    return nullptr;
  switch (token[1]) {
  case 'd':
    return &v.dir;
  case 'p':
    return &v.item;
  case 'h':
    return &v.home;
  case 'l':
    return &v.left;
  case 'r':
    return &v.right;
  default:
    return nullptr;
  }
}

}  // namespace

// ---- Shell syntax and quoting ----

bool VornExecRules::HasShellSyntax(const GString& typed)
{
  // strchr also finds the terminating zero of its set, hence the extra test for a zero character.
  // A double quote is not in the set, so quoting a name that way does not make a shell line.
  for (int i = 0; i < typed.length(); i++)
    if (std::strchr("|<>;&$`*?[]~()'\n", typed[i]) != nullptr && typed[i] != '\0')
      return true;
  return false;
}

GString VornExecRules::QuoteForShell(const GString& value)
{
  GString out(value.length() + 8);
  out += '\'';
  for (int i = 0; i < value.length(); i++) {
    // Single quotes cannot hold an apostrophe, so it closes the quotes, adds an escaped one and
    // opens them again: it's becomes 'it'\''s'. An empty value gives '', still one word.
    if (value[i] == '\'')
      out += "'\\''";
    else
      out += value[i];
  }
  out += '\'';
  return out;
}

// ---- Macro expansion ----

GString VornExecRules::ExpandMacros(const GString& cmd, const MacroValues& values, const EnvLookup& env,
                                    const VornAliases* aliases, Quoting quoting)
{
  GString out(cmd.length() + 16);
  bool first = true;
  bool skipBlank = false;
  for (const Token& t : Tokenize(cmd)) {
    // An undefined reference also swallows the blank after it: with X undefined, a %X% b gives "a
    // b" with one space, as the blank before %X% is already written.
    if (!first && !skipBlank && t.afterBlank)
      out += ' ';
    first = false;
    skipBlank = false;
    // Quoted parts are copied unchanged: no macro, reference or alias is expanded in them.
    if (t.quote != 0) {
      out += t.quote;
      out += t.text;
      out += t.quote;
      continue;
    }
    if (const GString* value = MacroValue(t.text, values)) {
      // An empty value adds nothing; shell quoting would turn it into '', an extra empty argument.
      if (!value->isEmpty())
        out += QuoteValue(*value, quoting);
      continue;
    }
    // At least one character must stand between the percent signs, so %% stays literal.
    if (env && t.text.length() >= 3 && t.text[0] == '%' && t.text[t.text.length() - 1] == '%') {
      GString value;
      if (env(t.text.substring(1, t.text.length() - 1), value))
        out += QuoteValue(value, quoting);
      else
        skipBlank = true;
      continue;
    }
    if (aliases != nullptr) {
      if (const GString* value = aliases->getValue(t.text)) {
        // Put in unquoted, so an alias may hold several words or options. Its text is not
        // tokenized again: macros inside it are not expanded. A bare token in a later position can
        // match too, not just the first.
        out += *value;
        continue;
      }
    }
    out += t.text;
  }
  return out;
}

// ---- The program name ----

VornExecRules::SplitCommand VornExecRules::SplitProgramName(const GString& text, bool stopAtRedirection)
{
  SplitCommand split;
  const int n = text.length();
  // These two forms need no blank after cd: cd\tmp splits into "cd" and "\tmp", cd.. into "cd" and
  // "..". The loop below cuts them at index 2.
  const bool cdBackslash = n >= 3 && text.substring(0, 3).equalsIgnoreCase("cd\\");
  const bool cdDots = n >= 4 && text.substring(0, 4).equalsIgnoreCase("cd..");
  bool inQuotes = false;
  int i = 0;
  for (; i < n; i++) {
    const char c = text[i];
    // Double quotes are dropped from the name but protect its blanks: "my prog" -x gives the name
    // my prog and the parameters -x.
    if (c == '"') {
      inQuotes = !inQuotes;
      continue;
    }
    if (stopAtRedirection && IsRedirection(c))
      break;
    if (!inQuotes && (c == ' ' || c == '\t'))
      break;
    if (!inQuotes && i == 2 && ((c == '\\' && cdBackslash) || (c == '.' && cdDots)))
      break;
    split.name += c;
  }
  while (i < n && IsSpace(text[i]))
    i++;
  // The character that ended the name is kept unless it is a blank: ls>out with stopAtRedirection
  // gives "ls" and ">out".
  split.params = text.substring(i);
  split.name.trim();
  split.params.trim();
  return split;
}

// ---- Separate-session programs ----

namespace {

// Interpreters need a terminal only when they are to read commands from the
// user; with a script or an option they run as any other console program.
bool IsInteractiveOnlyWithoutArguments(const GString& name)
{
  const GString bare = GFile::GetName(name);
  return bare.equalsIgnoreCase("python") || bare.equalsIgnoreCase("python3");
}

int NextRedirection(const GString& s, int from)
{
  // The quote state starts afresh, so from must lie outside double quotes. Apostrophes do not hide
  // a redirection here.
  bool inQuotes = false;
  for (int i = from; i < s.length(); i++) {
    if (s[i] == '"')
      inQuotes = !inQuotes;
    else if (!inQuotes && IsRedirection(s[i]))
      return i;
  }
  return -1;
}

}  // namespace

// Checks the program itself first, then the word after each redirection found, as in ls | less,
// where less is looked up. The first listed word decides, even when its flag is false.
bool VornExecRules::IsNoneConsoleCommand(const VornSepSessionAppsList& list, const Locate& locate,
                                         const GString& prgName, const GString& paramStr, bool viaShell)
{
  // For a line run through the shell the program's own entry is not consulted, just the words
  // after redirections.
  if (!viaShell) {
    if (const VornSepSessionApps* app = list.getNoneConsoleProgram(prgName)) {
      // With python listed, "python" alone follows its entry, while "python a.py" needs no
      // terminal of its own. The trim works on a copy.
      if (IsInteractiveOnlyWithoutArguments(prgName) && !GString(paramStr).trim().isEmpty())
        return false;
      return app->separateSessionForCommand;
    }
  }
  const int n = paramStr.length();
  for (int p = NextRedirection(paramStr, 0); p >= 0;) {
    int i = p + 1;
    while (i < n && IsSpace(paramStr[i]))
      i++;
    GString word;
    int end;
    if (i < n && paramStr[i] == '"') {
      end = i + 1;
      while (end < n && paramStr[end] != '"')
        end++;
      word = paramStr.substring(i + 1, end);
      if (end < n)
        end++;
    } else {
      end = i;
      while (end < n && !IsSpace(paramStr[end]))
        end++;
      word = paramStr.substring(i, end);
    }
    // A bare name is replaced by the file name found along PATH, which may carry an extension the
    // list knows. When nothing is found, the word stays as typed.
    if (!word.isEmpty() && !GFile(word).containsExtension() && locate) {
      const GString found = locate(word);
      if (!found.isEmpty())
        word = GFile::GetFileName(found);
    }
    if (const VornSepSessionApps* app = list.getNoneConsoleProgram(word))
      return app->separateSessionForProgramFile;
    // Second try, with the name as GFile::GetName gives it, for when the word itself is not
    // listed.
    if (const VornSepSessionApps* app = list.getNoneConsoleProgram(GFile::GetName(word)))
      return app->separateSessionForProgramFile;
    // Goes on behind the word just checked, so a longer pipeline is followed to its end.
    p = NextRedirection(paramStr, end);
  }
  return false;
}
