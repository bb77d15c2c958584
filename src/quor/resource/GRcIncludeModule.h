#ifndef GRCINCLUDEMODULE_H
#define GRCINCLUDEMODULE_H

#include "quor/io/GInputStream.h"
#include "quor/primitives/GString.h"

// One open script file or stream of the resource-script tokenizer, with the
// line being read and the position in it.
class GRcIncludeModule : public GObject
{
private:
  int lineNr = 0;
  int column = 0;
  GInputStream* stream;
  bool ownsStream;
  GString path;
  GString currentLine;
  int ifDepthAtEntry;

public:
  GRcIncludeModule(GInputStream* stream, bool ownsStream, const GString& path, int ifDepthAtEntry);
  virtual ~GRcIncludeModule() override;
  GRcIncludeModule(const GRcIncludeModule&) = delete;
  GRcIncludeModule& operator=(const GRcIncludeModule&) = delete;

  // Reads the next line whole; false (with an empty line) at the end of the
  // module. The line number counts every attempt, so after the end it is one
  // past the last line.
  bool readLine();

  // The next character of the line, or 0 at its end. The column stops one
  // past the end so that a character put back after the end is the end again.
  char nextChar()
  {
    int len = currentLine.length();
    if (column < len)
      return currentLine.charAt(column++);
    if (column == len)
      column++;
    return '\0';
  }

  void ungetChar()
  {
    if (column > 0)
      column--;
  }

  bool isLineUsedUp() const { return column >= currentLine.length(); }
  // A line comment drops the rest of the line, and with it the source text
  // that an error message would show.
  void dropLine();

  int getLineNr() const { return lineNr; }
  int getColumn() const { return column; }
  const GString& getPath() const { return path; }
  const GString& getCurrentLine() const { return currentLine; }
  int getIfDepthAtEntry() const { return ifDepthAtEntry; }
};

#endif
