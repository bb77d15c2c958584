// GDialogPanel: the table of component types - which class each type of a
// dialog resource creates, with its options and default size.

#include "quor/exceptions/GAddComponentException.h"
#include "quor/gui/GDialogPanel.h"
#include "quor/gui/GGroupBox.h"
#include "quor/gui/GPushButton.h"
#include "quor/gui/GRadioButton.h"
#include "quor/gui/GStaticIcon.h"
#include "quor/gui/GStaticText.h"
#include "quor/gui/GToggleButton.h"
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

// The component classes; each is created as the child of the client area.
bool Has(const GComponentParams& p, const char* option)
{
  return p.params.containsKey(option);
}

GWindow* NewStaticText(GDialogPanel& panel, const GComponentParams& p, const GString& id)
{
  const GStaticText::ADJUST adjust = Has(p, "RIGHT")    ? GStaticText::ADJUST_RIGHT
                                     : Has(p, "CENTER") ? GStaticText::ADJUST_CENTER
                                                        : GStaticText::ADJUST_LEFT;
  const GStaticText::VADJUST vadjust = Has(p, "TOP")      ? GStaticText::VADJUST_TOP
                                       : Has(p, "BOTTOM") ? GStaticText::VADJUST_BOTTOM
                                                          : GStaticText::VADJUST_CENTER;
  return new GStaticText(id, p.getConstraints(), &panel.getClientArea(), 0, 0, adjust, Has(p, "LEADER"),
                         !Has(p, "NOHOTKEY"), GStaticText::LSTYLE_DEFAULT, Has(p, "WORDWRAP"), vadjust);
}

GWindow* NewPushButton(GDialogPanel& panel, const GComponentParams& p, const GString& id)
{
  auto* b = new GPushButton(id, p.getConstraints(), &panel.getClientArea(), 0, 0, p.params.getString("ICON"),
                            Has(p, "DEFAULT"), Has(p, "NOFOCUSPAINT"), GPushButton::IP_LEFT, Has(p, "NOBOLDBORDER"),
                            !Has(p, "NOHOTKEY"));
  if (Has(p, "DEFAULT"))
    panel.setDefaultPushButton(b);
  if (Has(p, "ESCAPE"))
    panel.setEscapePushButton(b);
  return b;
}

GWindow* NewToggleButton(GDialogPanel& panel, const GComponentParams& p, const GString& id)
{
  return new GToggleButton(id, p.getConstraints(), &panel.getClientArea(), 0, 0, Has(p, "IS3STATE"),
                           Has(p, "NOFOCUSPAINT"), !Has(p, "NOHOTKEY"));
}

GWindow* NewRadioButton(GDialogPanel& panel, const GComponentParams& p, const GString& id)
{
  return new GRadioButton(id, p.getConstraints(), &panel.getClientArea(), 0, 0, Has(p, "NOFOCUSPAINT"),
                          !Has(p, "NOHOTKEY"));
}

GWindow* NewGroupBox(GDialogPanel& panel, const GComponentParams& p, const GString& id)
{
  return new GGroupBox(id, p.getConstraints(), &panel.getClientArea(), 0, 0, !Has(p, "NOHOTKEY"), Has(p, "NOLEFT"),
                       Has(p, "NORIGHT"), Has(p, "NOTOP"), Has(p, "NOBOTTOM"));
}

GWindow* NewStaticIcon(GDialogPanel& panel, const GComponentParams& p, const GString& id)
{
  return new GStaticIcon(id, p.getConstraints(), &panel.getClientArea(), p.params.getString("ICON"), 0, 0);
}

// Every type the resource compiler knows, in lower case. "combobox" and
// "tree" are accepted by the compiler but create nothing.
const ComponentType ComponentTypes[] = {
    {"statictext", 23.0, 1.0, NewStaticText},
    {"textentry", 33.0, 1.0, nullptr},
    {"pushbutton", 14.0, 1.4, NewPushButton},
    {"togglebutton", 17.0, 1.0, NewToggleButton},
    {"radiobutton", 17.0, 1.0, NewRadioButton},
    {"groupbox", 23.0, 5.0, NewGroupBox},
    {"spinner", 12.0, 1.0, nullptr},
    {"droplist", 25.0, 1.0, nullptr},
    {"listbox", 15.0, 5.0, nullptr},
    {"multilineedit", 33.0, 6.0, nullptr},
    {"staticicon", 5.0, 2.0, NewStaticIcon},
    {"progressbar", 28.0, 1.0, nullptr},
    {"tabbedpanel", 32.0, 8.0, nullptr},
    {"lineplotter", 25.0, 5.0, nullptr},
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
