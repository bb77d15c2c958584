#include "vorn/dialogs/VornDlgQuickDirList.h"

VornDlgQuickDirList::~VornDlgQuickDirList() = default;

const GString& VornDlgQuickDirList::getDir(int index) const
{
  static const GString none;
  return IsSlot(index) ? dirs[index] : none;
}

bool VornDlgQuickDirList::setDir(int index, const GString& dir)
{
  if (!IsSlot(index))
    return false;
  dirs[index] = dir;
  return true;
}
