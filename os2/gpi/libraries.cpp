// Pango and GIO, loaded when first used (see libraries.h).
#include "libraries.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <type_traits>

#include "../cp/workers.h"

namespace os2::gpi {

namespace {

// The table of the library named; its objects stay loaded for the life of
// the process, as fonts, shaped texts and the set-up thread hold what they
// made. A function may come from a library this one depends on.
template <class Table>
const Table* load()
{
  void* handle = ::dlopen(Table::soname, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = ::dlerror();
    std::fprintf(stderr, "os2: cannot load %s: %s\n", Table::soname, why != nullptr ? why : "unknown reason");
    std::_Exit(127);
  }
  auto* table = new Table;
  table->bindAll([handle](const char* name, auto& to) {
    to = reinterpret_cast<std::remove_reference_t<decltype(to)>>(::dlsym(handle, name));
    if (to == nullptr) {
      std::fprintf(stderr, "os2: %s has no function %s\n", Table::soname, name);
      std::_Exit(127);
    }
  });
  return table;
}

}  // namespace

const PangoLibrary& pangoLibrary()
{
  static const PangoLibrary* table = load<PangoLibrary>();
  return *table;
}

const GioLibrary& gioLibrary()
{
  static const GioLibrary* table = load<GioLibrary>();
  return *table;
}

void preloadPango()
{
  // Without a thread the first text loads it.
  (void)StartDetached([] { (void)pangoLibrary(); });
}

}  // namespace os2::gpi
