// GWindow: the window-system error check and the debug texts.
//
//   1. The names of the window-system error codes
//   2. The error check
//   3. Debug names, trace records, the info line and the tree

#include <algorithm>
#include <iterator>

#include "quor/gui/GLayoutManager.h"
#include "quor/gui/GWindow.h"
#include "quor/primitives/GVArgs.h"
#include "quor/util/GLog.h"

// 1. The names of the window-system error codes ------------------------------------

namespace {

// Turns window-system errors into log text and builds the texts that describe a window while
// debugging. An error travels one way: CheckSystemErrorLevel fetches it, FormatSystemError splits
// it into severity and code, and the code is looked up in a sorted table. An empty text means
// there is no error, and then nothing is logged. The debug texts build on each other too: the
// debug name goes into error texts and trace records, and the info line is the building block of
// the window tree.
struct ErrorName {
  // The search key of GetSystemErrorName. A new row must go in at its ascending place, since a
  // binary search can miss a row that stands out of order.
  USHORT code;
  // Points to a string literal, so a row owns nothing and nothing has to be freed.
  const char* name;
};

// Sorted by code. The window-manager codes, and the graphics codes this
// platform reports.
const ErrorName ErrorNames[] = {{0x1001, "PMERR_INVALID_HWND"},
                                {0x1002, "PMERR_INVALID_HMQ"},
                                {0x1003, "PMERR_PARAMETER_OUT_OF_RANGE"},
                                {0x1004, "PMERR_WINDOW_LOCK_UNDERFLOW"},
                                {0x1005, "PMERR_WINDOW_LOCK_OVERFLOW"},
                                {0x1006, "PMERR_BAD_WINDOW_LOCK_COUNT"},
                                {0x1007, "PMERR_WINDOW_NOT_LOCKED"},
                                {0x1008, "PMERR_INVALID_SELECTOR"},
                                {0x1009, "PMERR_CALL_FROM_WRONG_THREAD"},
                                {0x100A, "PMERR_RESOURCE_NOT_FOUND"},
                                {0x100B, "PMERR_INVALID_STRING_PARM"},
                                {0x100C, "PMERR_INVALID_HHEAP"},
                                {0x100D, "PMERR_INVALID_HEAP_POINTER"},
                                {0x100E, "PMERR_INVALID_HEAP_SIZE_PARM"},
                                {0x100F, "PMERR_INVALID_HEAP_SIZE"},
                                {0x1010, "PMERR_INVALID_HEAP_SIZE_WORD"},
                                {0x1011, "PMERR_HEAP_OUT_OF_MEMORY"},
                                {0x1012, "PMERR_HEAP_MAX_SIZE_REACHED"},
                                {0x1013, "PMERR_INVALID_HATOMTBL"},
                                {0x1014, "PMERR_INVALID_ATOM"},
                                {0x1015, "PMERR_INVALID_ATOM_NAME"},
                                {0x1016, "PMERR_INVALID_INTEGER_ATOM"},
                                {0x1017, "PMERR_ATOM_NAME_NOT_FOUND"},
                                {0x1018, "PMERR_QUEUE_TOO_LARGE"},
                                {0x1019, "PMERR_INVALID_FLAG"},
                                {0x101A, "PMERR_INVALID_HACCEL"},
                                {0x101B, "PMERR_INVALID_HPTR"},
                                {0x101C, "PMERR_INVALID_HENUM"},
                                {0x101D, "PMERR_INVALID_SRC_CODEPAGE"},
                                {0x101E, "PMERR_INVALID_DST_CODEPAGE"},
                                {0x101F, "PMERR_UNKNOWN_COMPONENT_ID"},
                                {0x1020, "PMERR_UNKNOWN_ERROR_CODE"},
                                {0x1021, "PMERR_SEVERITY_LEVELS"},
                                {0x1034, "PMERR_INVALID_RESOURCE_FORMAT"},
                                {0x1035, "WINDBG_WINDOW_UNLOCK_WAIT"},
                                {0x1036, "PMERR_NO_MSG_QUEUE"},
                                {0x1038, "PMERR_CANNOT_SET_FOCUS"},
                                {0x1039, "PMERR_QUEUE_FULL"},
                                {0x103A, "PMERR_LIBRARY_LOAD_FAILED"},
                                {0x103B, "PMERR_PROCEDURE_LOAD_FAILED"},
                                {0x103C, "PMERR_LIBRARY_DELETE_FAILED"},
                                {0x103D, "PMERR_PROCEDURE_DELETE_FAILED"},
                                {0x103E, "PMERR_ARRAY_TOO_LARGE"},
                                {0x103F, "PMERR_ARRAY_TOO_SMALL"},
                                {0x1040, "PMERR_DATATYPE_ENTRY_BAD_INDEX"},
                                {0x1041, "PMERR_DATATYPE_ENTRY_CTL_BAD"},
                                {0x1042, "PMERR_DATATYPE_ENTRY_CTL_MISS"},
                                {0x1043, "PMERR_DATATYPE_ENTRY_INVALID"},
                                {0x1044, "PMERR_DATATYPE_ENTRY_NOT_NUM"},
                                {0x1045, "PMERR_DATATYPE_ENTRY_NOT_OFF"},
                                {0x1046, "PMERR_DATATYPE_INVALID"},
                                {0x1047, "PMERR_DATATYPE_NOT_UNIQUE"},
                                {0x1048, "PMERR_DATATYPE_TOO_LONG"},
                                {0x1049, "PMERR_DATATYPE_TOO_SMALL"},
                                {0x104A, "PMERR_DIRECTION_INVALID"},
                                {0x1055, "PMERR_OLD_RESOURCE"},
                                {0x2001, "PMERR_ALREADY_IN_AREA"},
                                {0x2038, "PMERR_INV_COLOR_ATTR"},
                                {0x2053, "PMERR_INV_LINE_TYPE_ATTR"},
                                {0x2058, "PMERR_INV_MIX_ATTR"},
                                {0x2064, "PMERR_INV_HBITMAP"},
                                {0x207C, "PMERR_INV_HDC"},
                                {0x207F, "PMERR_INV_HPS"},
                                {0x2085, "PMERR_INV_IN_AREA"},
                                {0x2092, "PMERR_INV_LENGTH_OR_COUNT"},
                                {0x2120, "PMERR_DRVR_NOT_SUPPORTED"}};

// Gives a word for the four known severities and the hex number for others, so an unexpected value
// still shows up in the log: 5 becomes "0x5". Severity 0 does not get here from FormatSystemError,
// which returns before that.
GString SeverityText(USHORT severity)
{
  switch (severity) {
  case SEVERITY_WARNING:
    return "Warning";
  case SEVERITY_ERROR:
    return "Error";
  case SEVERITY_SEVERE:
    return "Severe";
  case SEVERITY_UNRECOVERABLE:
    return "Unrecoverable";
  default:
    return GString("0x%X", GVArgs(static_cast<int>(severity)));
  }
}

}  // namespace

// Answers three ways: an empty string for 0, the name for a listed code, and "Unknown code" for
// the rest. No code makes it fail, so error reporting can call it with whatever the system gave.
GString GWindow::GetSystemErrorName(USHORT code)
{
  // Zero means no error, which must stay distinct from a code that is missing in the table.
  if (code == 0)
    return GString::Empty;
  const ErrorName* end = std::end(ErrorNames);
  // Finds the first row whose code is not below the wanted one, which need not be a match. For
  // 0x1037 it stops at the row of 0x1038, and for a code above 0x2120 it answers end.
  const ErrorName* it =
      std::lower_bound(std::begin(ErrorNames), end, code, [](const ErrorName& e, USHORT c) { return e.code < c; });
  // The test against end has to come first, because end points past the last row and must not be
  // read. The second test turns down a mere neighbour, such as 0x1038 found for 0x1037.
  return it != end && it->code == code ? GString(it->name) : GString("Unknown code");
}

// 2. The error check -------------------------------------------------------------

GString GWindow::FormatSystemError(ERRORID error, const GWindow* window, const char* sourceFile, int line)
{
  // An ERRORID holds the severity in its upper 16 bits and the code in its lower 16. 0x00081001
  // splits into severity 8, "Error", and code 0x1001, PMERR_INVALID_HWND.
  const USHORT severity = ERRORIDSEV(error);
  // The severity alone decides whether there is an error; the code is not looked at.
  // CheckSystemErrorLevel relies on the empty answer to stay silent.
  if (severity == 0)
    return GString::Empty;
  const USHORT code = ERRORIDERROR(error);
  // The arguments are taken in the order of the placeholders, so a change to the format needs the
  // same change in the add() chain.
  GString text("SysError: Severity=%s. Code=0x%X (%s). Module=\"%s\". Line=%d",
               GVArgs(SeverityText(severity))
                   .add(static_cast<int>(code))
                   .add(GetSystemErrorName(code))
                   .add(GLog::GetModuleName(sourceFile))
                   .add(line));
  // The window is optional, for errors that belong to no window. The cast is needed because
  // getDebugName() is not const.
  if (window != nullptr)
    text += GString(". DebugName=%s", GVArgs(const_cast<GWindow*>(window)->getDebugName()));
  return text;
}

void GWindow::CheckSystemErrorLevel(const GWindow* window, const char* sourceFile, int line, bool)
{
  // The error is fetched once and the value passed on, so the text and the decision to log rest on
  // the same error.
  const GString text = FormatSystemError(ClearLastSystemError(), window, sourceFile, line);
  if (!text.isEmpty())
    GLog::Log(nullptr, nullptr, sourceFile, line, __PRETTY_FUNCTION__, text);
}

// 3. Debug names, trace records, the info line and the tree ------------------------

GString GWindow::getDebugName()
{
  // Kept in a local because the name is both tested and printed. A window without a name shows as
  // Name=?, which tells it apart from a formatting slip.
  const GString n = getName();
  return GString("<Class=%s, Name=%s, FullName=%s>",
                 GVArgs(windowClass->getName()).add(n.isEmpty() ? GString("?") : n).add(getFullName()));
}

// Writes a debug record that ends with the window's debug name. "Moved" becomes "Moved.
// DebugName=<...>.", and an empty text leaves just "DebugName=<...>.".
void GWindow::logTrace(const char* file, int line, const char* method, const GString& text)
{
  // Tested before any text is put together, so tracing costs little while the debug level is
  // filtered out.
  if (!GLog::Filter(GLog::DEBUG))
    return;
  GString entry = text;
  // Closes the caller's sentence unless it already ends in a full stop, so "Done." does not become
  // "Done..".
  if (!entry.isEmpty() && !entry.endsWith('.'))
    entry += '.';
  if (!entry.isEmpty())
    entry += ' ';
  entry += "DebugName=";
  entry += getDebugName();
  entry += '.';
  // typeid on the dereferenced pointer gives the run-time class, so the record names the derived
  // window class and not GWindow.
  GLog::Log(&typeid(*this), this, file, line, method, entry);
}

GString GWindow::getWindowInfoString()
{
  // The virtual forms: a frame window tells its system frame's place.
  const GDimension size = getWindowSize();
  const GPoint pos = getWindowPos();
  GString text(256);
  text += GString("Class=%s, ", GVArgs(windowClass->getName()));
  text += GString("Name=%s, ", GVArgs(getName()));
  text += GString("Pos=%s, ", GVArgs(pos.toString()));
  text += GString("Size=%s, ", GVArgs(size.toString()));
  text += GString("Insets=%s, ", GVArgs(insets.toString()));
  text += GString("Constraints=%s, ", GVArgs(layoutConstraints));
  text += GString("Font=%s, ", GVArgs(getFontNameSize()));
  text += GString("BckColor=%s, ", GVArgs(getBackgroundColor().toString()));
  text += GString("FrgColor=%s, ", GVArgs(getForegroundColor().toString()));
  // Reports the window's own visible style; a window inside a hidden parent can still show true
  // here.
  text += GString("Visible=%s, ", GVArgs(isVisible() ? "true" : "false"));
  // The null test comes first so that typeid is not applied through a null pointer. Both branches
  // are GString because the conditional needs one common type.
  text += GString("Layout=%s",
                  GVArgs(layoutManager != nullptr ? GLog::GetTypeName(typeid(*layoutManager)) : GString("<null>")));
  return text;
}

// Walks the tree depth first: a window's own line comes before those of its children, which follow
// in list order. Every line ends with a line break, so the parts can be joined as they are.
GString GWindow::getWindowTreeString(int depth)
{
  GString text(1024);
  // Three blanks for each level, so a window at depth 2 is indented by 6.
  text.append(' ', 3 * depth);
  text += getWindowInfoString();
  text += '\n';
  for (int i = 0; i < children.getCount(); i++)
    text += children.get(i).getWindowTreeString(depth + 1);
  return text;
}
