// The text model of the multi-line entry field: its record, the text as
// code points with LF line ends, and the conversions between character
// indexes and the byte offsets of its UTF-8 form that the messages speak of.
// Private to the control.
#ifndef OS2_PM_CONTROLS_MLE_TEXT_H
#define OS2_PM_CONTROLS_MLE_TEXT_H

#include <string>
#include <string_view>
#include <vector>

#include "os2.h"

namespace os2::pm::mle {

struct Mle {
  HWND hwnd = 0;
  std::u32string text;
  size_t anchor = 0, cursor = 0;
  LONG limit = -1;
  bool readOnly = false, wrap = false, ignoreTab = false, limitVScroll = false, border = false;
  bool changed = false, overwrite = false, focused = false;
  size_t firstLine = 0;
  LONG xOffset = 0;
  LONG goalX = -1;            // the column Up and Down keep to
  std::vector<size_t> lines;  // start offset of each display line
  char* ieBuffer = nullptr;
  ULONG ieSize = 0;
  ULONG format = MLFIE_CFTEXT;
  bool undoable = false;
  std::u32string undoText;
  size_t undoAnchor = 0, undoCursor = 0;
  LONG lineHeight = 16;
  LONG ascent = 12;
  HWND vbar = 0, hbar = 0;  // the control's own scroll bars
  LONG widest = 0;          // the widest line, for the horizontal bar
};

std::string toUtf8(const std::u32string& s, size_t from, size_t to);
// Text as the control keeps it: every line end (CR LF, CR or LF) becomes one
// LF, and bytes that are not UTF-8 become U+FFFD.
std::u32string fromUtf8(std::string_view s);
size_t bytesOf(char32_t c);
// The byte offset of a character index, and the index of the character at or
// before a byte offset (a negative offset is the text's end).
LONG toBytes(const Mle& m, size_t index);
size_t toIndex(const Mle& m, LONG bytes);
size_t selMin(const Mle& m);
size_t selMax(const Mle& m);
bool isWordChar(char32_t c);
size_t wordLeft(const Mle& m, size_t at);
size_t wordRight(const Mle& m, size_t at);
// A character in the import and export format.
void appendFormatted(const Mle& m, std::string& out, char32_t c);
MRESULT exportText(Mle& m, PIPT offset, PULONG count);
MRESULT importText(Mle& m, PIPT offset, ULONG bytes);

// Replaces [from, to) with the text as one edit (mle.cpp: it lays out,
// reveals and notifies).
bool replace(Mle& m, size_t from, size_t to, const std::u32string& with);

}  // namespace os2::pm::mle

#endif
