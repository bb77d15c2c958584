#ifndef GCMDLINEPARAMETERS_H
#define GCMDLINEPARAMETERS_H

#include "quor/primitives/GString.h"
#include "quor/util/GArray.h"

// An ordered list of words: the program's command line, or a command text split
// into words, with the questions that option handling asks.
class GCmdLineParameters : public GObject
{
private:
  GArray<GString> words;

public:
  // Every argument after the first (the program's path), in order.
  GCmdLineParameters(int argc, char* argv[]);
  // The words of a command text: blank, TAB, CR and LF separate them; a quoted
  // string is one word without its quotes, and a backslash is an ordinary
  // character (so a quoted path may end in one).
  explicit GCmdLineParameters(const GString& commandLine);
  virtual ~GCmdLineParameters() override;

  int getCount() const { return words.getCount(); }
  // Throws GArrayIndexOutOfBoundsException outside 0 to getCount() - 1.
  const GString& getParameter(int index) const { return words.get(index); }
  bool containsParameter(const GString& text, bool ignoreCase) const;

  // The word after the first occurrence of the option (ignoring case), or the
  // default when the option is missing, is the last word, or is followed by
  // another option (a word beginning with "-").
  GString getOptionValue(const GString& option, const GString& defaultValue = GString::Empty) const;

  // True when "/?" or "-?" is one of the words.
  bool isHelpRequested() const;
};

#endif
