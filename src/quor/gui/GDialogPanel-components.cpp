// GDialogPanel: the table of component types - which class each type of a
// dialog resource creates, with its options and default size.

#include "quor/exceptions/GAddComponentException.h"
#include "quor/gui/GDialogPanel.h"
#include "quor/primitives/GVArgs.h"
#include "quor/resource/GComponentParams.h"

namespace {

// Creates the component window as a child of the client area, named id; null
// while the type's class is not part of the library.
typedef GWindow* (*ComponentFactory)(GDialogPanel& panel, const GComponentParams& params, const GString& id);

struct ComponentType {
  const char* name;
  double width;
  double height;
  ComponentFactory create;
};

// Every type the resource compiler knows, in lower case. "combobox" and
// "tree" are accepted by the compiler but create nothing.
const ComponentType ComponentTypes[] = {
    {"statictext", 23.0, 1.0, nullptr},    {"textentry", 33.0, 1.0, nullptr},   {"pushbutton", 14.0, 1.4, nullptr},
    {"togglebutton", 17.0, 1.0, nullptr},  {"radiobutton", 17.0, 1.0, nullptr}, {"groupbox", 23.0, 5.0, nullptr},
    {"spinner", 12.0, 1.0, nullptr},       {"droplist", 25.0, 1.0, nullptr},    {"listbox", 15.0, 5.0, nullptr},
    {"multilineedit", 33.0, 6.0, nullptr}, {"staticicon", 5.0, 2.0, nullptr},   {"progressbar", 28.0, 1.0, nullptr},
    {"tabbedpanel", 32.0, 8.0, nullptr},   {"lineplotter", 25.0, 5.0, nullptr},
};

const ComponentType* FindType(const GString& type)
{
  for (const ComponentType& t : ComponentTypes)
    if (type == t.name)
      return &t;
  return nullptr;
}

}  // namespace

GComponentSize GDialogPanel::DefaultComponentSize(const GString& type)
{
  const ComponentType* t = FindType(type);
  return t != nullptr ? GComponentSize(t->width, t->height) : GComponentSize();
}

GWindow* GDialogPanel::createComponent(const GString& type, const GComponentParams& params, const GString& id)
{
  const ComponentType* t = FindType(type);
  if (t == nullptr)
    gthrow_(GAddComponentException(GString("Unknown Component Type: '%s'", GVArgs(type)).cstring()));
  if (t->create == nullptr)
    gthrow_(GAddComponentException(GString("Unsupported Component Type: '%s'", GVArgs(type)).cstring()));
  return t->create(*this, params, id);
}
