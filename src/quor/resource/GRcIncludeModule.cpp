/*
 * Feeds the tokenizer one line at a time and deletes the stream if it owns it.
 */
#include "quor/resource/GRcIncludeModule.h"

GRcIncludeModule::GRcIncludeModule(GInputStream* stream, bool ownsStream, const GString& path, int ifDepthAtEntry)
    : stream(stream), ownsStream(ownsStream), path(path), currentLine(256), ifDepthAtEntry(ifDepthAtEntry)
{}

GRcIncludeModule::~GRcIncludeModule()
{
  if (ownsStream)
    delete stream;
}

bool GRcIncludeModule::readLine()
{
  lineNr++;
  column = 0;
  stream->readLine(currentLine);
  // An empty line means the end, so a blank line must arrive with its line end.
  return !currentLine.isEmpty();
}

void GRcIncludeModule::dropLine()
{
  currentLine.clear();
  column = 0;
}
