// Pango and GIO, loaded when first used (see libraries.h).
#include "libraries.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

#include "../cp/workers.h"

namespace os2::gpi {

namespace {

// The objects stay loaded for the life of the process: fonts, shaped texts
// and the set-up thread hold what they made.
void* openLibrary(const char* soname)
{
  void* handle = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = ::dlerror();
    std::fprintf(stderr, "os2: cannot load %s: %s\n", soname, why != nullptr ? why : "unknown reason");
    std::_Exit(127);
  }
  return handle;
}

// A function of the library or of one it depends on.
template <class Pointer>
void bind(void* handle, const char* soname, const char* name, Pointer& to)
{
  to = reinterpret_cast<Pointer>(::dlsym(handle, name));
  if (to == nullptr) {
    std::fprintf(stderr, "os2: %s has no function %s\n", soname, name);
    std::_Exit(127);
  }
}

#define OS2_LIBRARY_BIND(name) bind(handle, soname, #name, table->name);

const PangoLibrary* loadPango()
{
  static const char soname[] = "libpangocairo-1.0.so.0";
  void* handle = openLibrary(soname);
  auto* table = new PangoLibrary;
  OS2_PANGO_FUNCTIONS(OS2_LIBRARY_BIND)
  return table;
}

const GioLibrary* loadGio()
{
  static const char soname[] = "libgio-2.0.so.0";
  void* handle = openLibrary(soname);
  auto* table = new GioLibrary;
  OS2_GIO_FUNCTIONS(OS2_LIBRARY_BIND)
  return table;
}

#undef OS2_LIBRARY_BIND

}  // namespace

const PangoLibrary& pangoLibrary()
{
  static const PangoLibrary* table = loadPango();
  return *table;
}

const GioLibrary& gioLibrary()
{
  static const GioLibrary* table = loadGio();
  return *table;
}

void preloadPango()
{
  // Without a thread the first text loads it.
  (void)StartDetached([] { (void)pangoLibrary(); });
}

}  // namespace os2::gpi
