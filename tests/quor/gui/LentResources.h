// Resources compiled from a script of the test and lent to the program's
// resource table while the object lives, so that windows find them by ID
// as they find the program's own.
#ifndef TESTS_QUOR_GUI_LENTRESOURCES_H
#define TESTS_QUOR_GUI_LENTRESOURCES_H

#include "quor/GProgram.h"
#include "quor/resource/GAccelResource.h"
#include "quor/resource/GIconResource.h"
#include "quor/resource/GMenuResource.h"
#include "quor/resource/GRcCompiler.h"
#include "quor/resource/GRcTokenizer.h"
#include "quor/resource/GResourceTable.h"
#include "quor/resource/GTextResource.h"
#include "quor/resource/GToolbarResource.h"
#include "quor/util/aptr.h"

namespace guitest {

// The constructor parses the script into a table this object owns, then enters pointers to its
// items in the program's table, one bag for each resource kind. The destructor takes the same keys
// out again, so both lists of calls must name the same kinds. A program object must exist at both
// ends, since each asks GProgram for its table.
class LentResources
{
  aptr<GResourceTable> compiled;

  template <class T>
  static void lend(GKeyBag<T>& mine, GKeyBag<T>& theirs)
  {
    // The false keeps ownership with mine; theirs gets a pointer to the item, not an item to
    // delete.
    for (int i = 0, n = mine.getCount(); i < n; i++)
      (void)theirs.put(mine.getKey(i), &mine.getIndexedItem(i), false);
  }
  template <class T>
  static void giveBack(GKeyBag<T>& mine, GKeyBag<T>& theirs)
  {
    for (int i = 0, n = mine.getCount(); i < n; i++)
      (void)theirs.remove(mine.getKey(i));
  }
  static GResourceTable& program() { return GProgram::GetProgram().getResourceTable(); }

public:
  explicit LentResources(const char* script)
  {
    GRcTokenizer tokenizer{GString(script), false};
    compiled = GRcCompiler::ParseResources(tokenizer);
    lend(compiled->getTextResources(), program().getTextResources());
    lend(compiled->getIconResources(), program().getIconResources());
    lend(compiled->getToolbarResources(), program().getToolbarResources());
    lend(compiled->getAccelResources(), program().getAccelResources());
    lend(compiled->getMenuResources(), program().getMenuResources());
  }
  ~LentResources()
  {
    // The destructor body runs before the member compiled is destroyed, so the program's table
    // drops its pointers while the resources still exist.
    giveBack(compiled->getTextResources(), program().getTextResources());
    giveBack(compiled->getIconResources(), program().getIconResources());
    giveBack(compiled->getToolbarResources(), program().getToolbarResources());
    giveBack(compiled->getAccelResources(), program().getAccelResources());
    giveBack(compiled->getMenuResources(), program().getMenuResources());
  }
  // A copy would take the same keys out a second time.
  LentResources(const LentResources&) = delete;
  LentResources& operator=(const LentResources&) = delete;
};

}  // namespace guitest

#endif
