/*
 * Compiles a dialog statement in three steps that must run in this order: the header attributes,
 * the parenthesised list of components, and a check for IDs used twice. The steps share the
 * tokenizer, each going on where the one before stopped. Errors leave as GRcException, so a dialog
 * whose loading threw may be partly filled. The resource table serves to check the header's
 * references and is passed on to the components.
 */
#include "quor/resource/GDialogResource.h"

#include <memory>

#include "quor/exceptions/GRcException.h"
#include "quor/resource/GRcCompiler.h"
#include "quor/resource/GRcParamList.h"
#include "quor/resource/GRcTokenizer.h"
#include "quor/resource/GResourceTable.h"
#include "quor/util/GKeyBag.h"

GDialogResource::ComponentTypes::ComponentTypes() : GHashtable<GObject, GString>(101, 0.75f)
{
  // The table is used as a set: the values all point to the one member and are not owned, since
  // deleting them would free part of this object. A new component type has to be added here before
  // a script can use it.
  for (const char* name :
       {"combobox", "droplist", "groupbox", "lineplotter", "listbox", "multilineedit", "progressbar", "pushbutton",
        "radiobutton", "spinner", "staticicon", "statictext", "tabbedpanel", "textentry", "togglebutton", "tree"})
    put(GString(name), &present, false);
}

GDialogResource::ComponentTypes::~ComponentTypes() {}

const GDialogResource::ComponentTypes& GDialogResource::GetComponentTypes()
{
  static const ComponentTypes types;
  return types;
}

GDialogResource::GDialogResource(const GString& id) : GAbstractResource(id), components(16, -3) {}

GDialogResource::~GDialogResource() {}

void GDialogResource::loadFromScript(GRcTokenizer& tokenizer, GResourceTable* table)
{
  loadHeader(tokenizer, table);
  loadComponents(tokenizer, table);
  // This has to wait until the whole list is read, as a duplicate may be the last component.
  checkDuplicateIDs(tokenizer);
}

void GDialogResource::loadHeader(GRcTokenizer& tokenizer, GResourceTable* table)
{
  GRcParamList list(tokenizer);
  while (const GRcToken* token = list.next()) {
    if (*token == GRcCompiler::KwText) {
      if (!text.isEmpty())
        gthrow_(GRcException(tokenizer, 48));
      text = tokenizer.nextTokenAfterEquals().getText();
    } else if (*token == GRcCompiler::KwAccelTable) {
      if (!accelTableID.isEmpty())
        gthrow_(GRcException(tokenizer, 53));
      accelTableID = tokenizer.nextTokenAfterEquals().getText();
      // The reference is checked as soon as it is read, so the table must already hold the
      // resource. Without a table the ID is stored unchecked. Menu and tool bar work the same way,
      // while the icon ID is not looked up at all.
      if (table != nullptr && table->getAccelResource(accelTableID) == nullptr)
        gthrow_(GRcException(tokenizer, 63, GVArgs(accelTableID)));
    } else if (*token == GRcCompiler::KwMenu) {
      if (!menuID.isEmpty())
        gthrow_(GRcException(tokenizer, 54));
      menuID = tokenizer.nextTokenAfterEquals().getText();
      if (table != nullptr && table->getMenuResource(menuID) == nullptr)
        gthrow_(GRcException(tokenizer, 64, GVArgs(menuID)));
    } else if (*token == GRcCompiler::KwToolbar) {
      if (!toolbarID.isEmpty())
        gthrow_(GRcException(tokenizer, 55));
      toolbarID = tokenizer.nextTokenAfterEquals().getText();
      if (table != nullptr && table->getToolbarResource(toolbarID) == nullptr)
        gthrow_(GRcException(tokenizer, 65, GVArgs(toolbarID)));
    } else if (GRcParamList::ReadPlacement(tokenizer, *token, pos, size)) {
    } else if (*token == GRcCompiler::KwIcon) {
      if (!iconID.isEmpty())
        gthrow_(GRcException(tokenizer, 45));
      iconID = tokenizer.nextTokenAfterEquals().getText();
    } else if (*token == GRcCompiler::KwLayout) {
      if (!layout.isEmpty())
        gthrow_(GRcException(tokenizer, 46));
      layout = tokenizer.nextTokenAfterEquals().getText();
    } else if (*token == GRcCompiler::KwCloseButton) {
      closeButton = true;
    } else if (*token == GRcCompiler::KwResizable) {
      resizable = true;
    } else {
      gthrow_(GRcException(tokenizer, 9, GVArgs(token->getText())));
    }
  }
}

void GDialogResource::loadComponents(GRcTokenizer& tokenizer, GResourceTable* table)
{
  const GRcToken* token = &tokenizer.nextPreCompiledToken(false);
  if (*token != GRcCompiler::LeftParen)
    gthrow_(GRcException(tokenizer, 14, GVArgs(token->getText())));
  const ComponentTypes& types = GetComponentTypes();
  for (;;) {
    token = &tokenizer.nextPreCompiledToken(false);
    if (*token == GRcCompiler::RightParen)
      return;
    // Commas between components are optional. Those inside a component's attribute list do not get
    // here, because its loadFromScript reads that list to the end.
    if (*token == GRcCompiler::Comma)
      continue;
    if (!types.contains(token->getText()))
      gthrow_(GRcException(tokenizer, 66, GVArgs(token->getText())));
    std::unique_ptr<GComponentParams> component(new GComponentParams());
    component->typeName = token->getText();
    component->loadFromScript(tokenizer, table);
    // The array owns the component from here on; before that the unique_ptr frees it if its
    // attributes cannot be read.
    components.add(component.get(), true);
    component.release();
  }
}

// The first component, in script order, whose ID another component has too.
// A sorted bag of the IDs keeps this from growing with the square of the
// number of components.
void GDialogResource::checkDuplicateIDs(GRcTokenizer& tokenizer) const
{
  // Serves as the value for both bags, which do not own it. Being declared before them, it is also
  // destroyed after them.
  GObject marker;
  GKeyBag<GObject> seen(components.getCount() + 1, -3, false);
  GKeyBag<GObject> repeated(8, -3, false);
  for (int i = 0, n = components.getCount(); i < n; i++) {
    const GString& id = components.get(i).getIDString();
    // put returns false for an ID that is already there, which marks it as repeated. Components
    // without an ID are skipped, so there can be several of them.
    if (!id.isEmpty() && !seen.put(id, &marker, false))
      repeated.put(id, &marker, false);
  }
  if (repeated.isEmpty())
    return;
  // The first pass meets repetitions in the order of their second use. With the IDs A, B, B, A it
  // notes B before A, yet A is the one to report, so this pass goes through the components again
  // in script order.
  for (int i = 0, n = components.getCount(); i < n; i++) {
    const GString& id = components.get(i).getIDString();
    if (!id.isEmpty() && repeated.containsKey(id)) {
      GVArgs args;
      args.add(id).add(getIDString());
      gthrow_(GRcException(tokenizer, 67, args));
    }
  }
}
