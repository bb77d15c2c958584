// One directory of a virtual file system as the tests compare it.
#ifndef TESTS_QUOR_VFS_VFSLISTING_H
#define TESTS_QUOR_VFS_VFSLISTING_H

#include <ostream>
#include <string>
#include <vector>

#include "quor/vfs/GVfs.h"

// Equality and the printer below let gtest compare whole listings and show the entries; a new
// field must go into both, or differences in it pass unseen.
struct Listed {
  std::string name;
  int attributes;
  unsigned long long size;
  unsigned long long allocatedSize;

  bool operator==(const Listed& o) const
  {
    return name == o.name && attributes == o.attributes && size == o.size && allocatedSize == o.allocatedSize;
  }
};

inline std::ostream& operator<<(std::ostream& os, const Listed& l)
{
  // std::dec undoes std::hex before the sizes: attributes 16 print as 0x10, size 16 as 16.
  return os << "{" << l.name << ", 0x" << std::hex << l.attributes << std::dec << ", " << l.size << ", "
            << l.allocatedSize << "}";
}

inline std::vector<Listed> ListDir(GVfs& vfs, const GString& dir = GString::Empty)
{
  std::vector<Listed> out;
  GFileItem item;
  int handle = vfs.findFirst(item, dir);
  // A handle of 0 yields an empty list, so a failed search and no match look alike to the caller.
  if (handle == 0)
    return out;
  do {
    // findFirst has already filled item, so it is stored before findNext overwrites it.
    out.push_back({item.getFileName().cstring(), item.attributes, item.size, item.allocatedSize});
  } while (vfs.findNext(handle, item));
  vfs.findClose(handle);
  return out;
}

inline std::vector<std::string> ListNames(GVfs& vfs, const GString& dir = GString::Empty)
{
  std::vector<std::string> names;
  for (const Listed& l : ListDir(vfs, dir))
    names.push_back(l.name);
  return names;
}

#endif
