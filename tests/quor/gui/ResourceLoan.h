// Resources compiled from script text and handed to the program's table, so
// that a test can name texts, icons, menus, tool bars, accelerator tables and
// dialogs of its own, found by ID as windows find the program's own.
#ifndef TESTS_QUOR_GUI_RESOURCELOAN_H
#define TESTS_QUOR_GUI_RESOURCELOAN_H

#include "quor/GProgram.h"
#include "quor/resource/GAccelResource.h"
#include "quor/resource/GDialogResource.h"
#include "quor/resource/GIconResource.h"
#include "quor/resource/GMenuResource.h"
#include "quor/resource/GRcCompiler.h"
#include "quor/resource/GRcTokenizer.h"
#include "quor/resource/GResourceTable.h"
#include "quor/resource/GTextResource.h"
#include "quor/resource/GToolbarResource.h"
#include "quor/util/aptr.h"

namespace guitest {

template <class T>
void MoveResources(GKeyBag<T>& from, GKeyBag<T>& to)
{
  while (from.getCount() > 0) {
    const GString key = from.getKey(0);
    T* res = &from.getIndexedItem(0);
    from.removeAt(0, false);
    (void)to.remove(key);
    (void)to.put(key, res, true);
  }
}

// The program's table owns what it gets, and a key lent again replaces the
// older resource. Tests make a program each, so what one lends goes with its
// program. Icons are cached by name for the whole process, so each test names
// its icons apart.
inline void LendResources(const char* script)
{
  GRcTokenizer tokenizer{GString(script), false};
  aptr<GResourceTable> table = GRcCompiler::ParseResources(tokenizer);
  GResourceTable& mine = GProgram::GetProgram().getResourceTable();
  MoveResources(table->getTextResources(), mine.getTextResources());
  MoveResources(table->getIconResources(), mine.getIconResources());
  MoveResources(table->getDialogResources(), mine.getDialogResources());
  MoveResources(table->getToolbarResources(), mine.getToolbarResources());
  MoveResources(table->getAccelResources(), mine.getAccelResources());
  MoveResources(table->getMenuResources(), mine.getMenuResources());
}

// The titles and button labels that message boxes name by key.
inline const char* const MessageBoxTexts = R"(
MSG_TITLE_LOGO = text("Tarvo")
MSG_TITLE_QUESTION = text("Question")
MSG_TITLE_ERROR = text("Error")
MSG_TITLE_WARNING = text("Warning")
MSG_TITLE_INFO = text("Information")
MSG_TITLE_CRITERROR = text("Critical Error")
DLG_OK = text("OK")
DLG_CANCEL = text("Cancel")
DLG_YES = text("Yes")
DLG_YESTOALL = text("Yes to All")
DLG_NO = text("No")
DLG_ABORT = text("Abort")
DLG_RETRY = text("Retry")
DLG_IGNORE = text("Ignore")
DLG_SKIP = text("Skip")
DLG_SKIPALL = text("Skip All")
DLG_HELP = text("Help")
DLG_FAIL = text("Fail")
)";

}  // namespace guitest

#endif
