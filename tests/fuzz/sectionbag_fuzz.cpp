// Reads arbitrary bytes as a settings file, queries every key with every
// typed getter, writes the bag back and reads the result again. Every file
// must stay inside the fuzzer's own temporary directory.

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "os2.h"
#include "FuzzSupport.h"
#include "quor/exceptions/GNumberFormatException.h"
#include "quor/util/GSectionBag.h"

namespace {

struct Workspace {
  std::string dir;
  std::string input;
  GString os2Input;
  GString os2Output;

  Workspace()
  {
    dir = fuzz::Scratch();
    input = dir + "/in.ini";
    os2Input = Os2(input);
    os2Output = Os2(dir + "/out.ini");
  }

  static GString Os2(const std::string& native)
  {
    char buffer[4096];
    if (LxFromNativePath(native.c_str(), buffer, sizeof buffer) != NO_ERROR)
      abort();
    return buffer;
  }

  int countEntries() const
  {
    int n = 0;
    if (DIR* d = opendir(dir.c_str())) {
      while (dirent* e = readdir(d))
        n += e->d_name[0] != '.' || (e->d_name[1] != '\0' && e->d_name[1] != '.');
      closedir(d);
    }
    return n;
  }
};

Workspace& Space()
{
  static Workspace* w = [] {
    auto* space = new Workspace();
    atexit([] {
      Workspace& s = Space();
      (void)unlink(s.input.c_str());
      (void)unlink((s.dir + "/out.ini").c_str());
      (void)rmdir(s.dir.c_str());
    });
    return space;
  }();
  return *w;
}

void Query(const GSectionBag& bag)
{
  for (int i = 0; i < bag.getSectionCount(); i++) {
    GString section = bag.getIndexedSectionName(i);
    const GKeyBag<GString>& keys = bag.getIndexedSectionBag(i);
    for (int k = 0; k < keys.getCount(); k++) {
      const GString& key = keys.getKey(k);
      (void)bag.getString(section, key);
      (void)bag.getInt(section, key, -1);
      (void)bag.getInt(section, key, -10, 10, 0);
      (void)bag.getBool(section, key, true);
      (void)bag.getColor(section, key, GColor::WHITE);
      try {
        (void)bag.getChar(section, key, 'x');
      } catch (GNumberFormatException&) {}
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  Workspace& w = Space();
  int fd = open(w.input.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0)
    abort();
  if (size > 0 && write(fd, data, size) != static_cast<ssize_t>(size))
    abort();
  close(fd);

  GSectionBag bag(w.os2Input, true);
  Query(bag);
  bag.putString("Fuzz", "key", "a\r\n[b]\nc=d");
  bag.write(w.os2Output);
  if (bag.isDirty())
    abort();

  // Whatever the input, no name or value can disturb the entries after it.
  GSectionBag back(w.os2Output, true);
  Query(back);
  if (back.getString("Fuzz", "key") != "a  [b] c=d")
    abort();

  // The write leaves exactly the input and the output behind.
  if (w.countEntries() != 2)
    abort();
  return 0;
}
