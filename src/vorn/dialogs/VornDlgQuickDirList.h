#ifndef VORNDLGQUICKDIRLIST_H
#define VORNDLGQUICKDIRLIST_H

#include "quor/primitives/GString.h"

// The ten stored directories, slots 0 to 9. An empty slot holds nothing.
class VornDlgQuickDirList
{
public:
  static constexpr int SLOT_COUNT = 10;

private:
  GString dirs[SLOT_COUNT];

public:
  VornDlgQuickDirList() = default;
  VornDlgQuickDirList(const VornDlgQuickDirList& src) = default;
  virtual ~VornDlgQuickDirList();

  VornDlgQuickDirList& operator=(const VornDlgQuickDirList& src) = default;

  static bool IsSlot(int index) { return index >= 0 && index < SLOT_COUNT; }

  // The empty text for a slot outside 0 to 9.
  const GString& getDir(int index) const;
  // False, and nothing stored, for a slot outside 0 to 9.
  bool setDir(int index, const GString& dir);
};

#endif
