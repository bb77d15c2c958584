/*
 * Splits semicolon-separated directory text into dirs; the constructor and later addSearchPath
 * calls share one parser, so each call appends and duplicates stay.
 */
#include "quor/util/GSearchPath.h"

#include "quor/primitives/GVArgs.h"
#include "quor/util/GLog.h"

GSearchPath::GSearchPath(const GString& searchPath) : dirs(32, -3)
{
  GTRACE_(GLog::DEBUG, GString("searchPath=\"%s\"", GVArgs(searchPath)));
  addSearchPath(searchPath);
}

GSearchPath::~GSearchPath() {}

void GSearchPath::addSearchPath(const GString& searchPath)
{
  GTRACE_(GLog::DEBUG, GString("searchPath=\"%s\"", GVArgs(searchPath)));
  const int len = searchPath.length();
  int pos = 0;
  while (pos < len) {
    while (pos < len && searchPath[pos] == ';')
      pos++;
    int end = searchPath.indexOf(';', pos);
    if (end < 0)
      end = len;
    // Trailing semicolons leave pos at len, so this is false and nothing is added: "a;;" yields
    // just a.
    if (end > pos) {
      GString piece = searchPath.substring(pos, end);
      piece.trim();
      piece.trim(GString::TrimEnds, GString("\""));
      if (!piece.isEmpty())
        dirs.add(new GString(piece));
    }
    pos = end;
  }
}
