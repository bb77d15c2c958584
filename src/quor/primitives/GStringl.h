#ifndef GSTRINGL_H
#define GSTRINGL_H

#include "quor/primitives/GString.h"

// A user-visible text: built from a text key such as "%Txt_Copy_Error", it
// holds the text that the program's resource table gives for the key, so
// that the resource script and the locale script can replace every message.
// Ordinary texts, "%%" texts and unknown keys are held unchanged. The text is
// resolved once, when the string is built; building one needs a program
// object (GIllegalStateException "GProgram not instantiated!" otherwise).
class GStringl : public GString
{
public:
  explicit GStringl(const char* text);
  // The resolved text is the format of args; with no arguments it is taken
  // unchanged.
  GStringl(const char* formatKey, const GVArgs& args);
  virtual ~GStringl() override;

  // The text for a possibly "%"-prefixed key: the resource table's text
  // chosen by the flags (1: the first alternative that is not empty) and cut
  // to maxLength when the flags ask for it, or a copy of text while the
  // program object has no resource table yet. Any thread may call it.
  static GString LoadText(const char* text, int flags, int maxLength);
};

#endif
