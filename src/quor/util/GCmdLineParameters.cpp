#include "quor/util/GCmdLineParameters.h"

#include "quor/util/GTokenizer.h"

GCmdLineParameters::GCmdLineParameters(int argc, char* argv[]) : words(10, -3)
{
  for (int i = 1; i < argc; i++)
    words.add(new GString(argv[i]), true);
}

GCmdLineParameters::GCmdLineParameters(const GString& commandLine) : words(10, -3)
{
  GTokenizer tokenizer(commandLine, " \t\r\n", GString::Empty, true);
  for (;;) {
    const GToken& token = tokenizer.getNextToken();
    // An empty quoted string is a word of its own; only the end is empty.
    if (token.isEmpty())
      break;
    words.add(new GString(token.getText()), true);
  }
}

GCmdLineParameters::~GCmdLineParameters() {}

bool GCmdLineParameters::containsParameter(const GString& text, bool ignoreCase) const
{
  for (int i = 0, n = words.getCount(); i < n; i++) {
    if (words.get(i).equals(text, ignoreCase))
      return true;
  }
  return false;
}

GString GCmdLineParameters::getOptionValue(const GString& option, const GString& defaultValue) const
{
  // The last word has no word after it, so it is never taken for the option.
  for (int i = 0, n = words.getCount(); i < n - 1; i++) {
    if (!words.get(i).equalsIgnoreCase(option))
      continue;
    const GString& value = words.get(i + 1);
    if (!value.isEmpty() && value.firstChar() == '-')
      return defaultValue;
    return value;
  }
  return defaultValue;
}

bool GCmdLineParameters::isHelpRequested() const
{
  return containsParameter("/?", true) || containsParameter("-?", true);
}
