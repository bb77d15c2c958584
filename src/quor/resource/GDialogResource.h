#ifndef GDIALOGRESOURCE_H
#define GDIALOGRESOURCE_H

#include "quor/resource/GAbstractResource.h"
#include "quor/resource/GComponentParams.h"
#include "quor/resource/GComponentPos.h"
#include "quor/resource/GComponentSize.h"
#include "quor/util/GArray.h"
#include "quor/util/GHashtable.h"

// A dialog of the resource script: the header that describes the whole dialog
// and its components in script order. Nothing is created on the screen here;
// the dialog panel builds its controls from the components.
class GDialogResource : public GAbstractResource
{
public:
  // The component type names the compiler accepts, compared with case.
  class ComponentTypes : public GHashtable<GObject, GString>
  {
  private:
    GObject present;

  public:
    ComponentTypes();
    virtual ~ComponentTypes() override;
    bool contains(const GString& typeName) const { return containsKey(typeName); }
  };

  static const ComponentTypes& GetComponentTypes();

private:
  GString accelTableID;
  GString menuID;
  GString toolbarID;
  GString text;
  GString iconID;
  GString layout;
  GComponentPos pos;
  GComponentSize size;
  bool closeButton = false;
  bool resizable = false;
  GArray<GComponentParams> components;

public:
  explicit GDialogResource(const GString& id);
  virtual ~GDialogResource() override;

  // With a table, the accelerator table, menu and tool bar that the header
  // names must stand earlier in the script.
  virtual void loadFromScript(GRcTokenizer& tokenizer, GResourceTable* table) override;

  const GString& getAccelTableID() const { return accelTableID; }
  const GString& getMenuID() const { return menuID; }
  const GString& getToolbarID() const { return toolbarID; }
  const GString& getText() const { return text; }
  const GString& getIconID() const { return iconID; }
  const GString& getLayout() const { return layout; }
  const GComponentPos& getPos() const { return pos; }
  const GComponentSize& getSize() const { return size; }
  bool hasCloseButton() const { return closeButton; }
  bool isResizable() const { return resizable; }
  const GArray<GComponentParams>& getComponents() const { return components; }

private:
  void loadHeader(GRcTokenizer& tokenizer, GResourceTable* table);
  void loadComponents(GRcTokenizer& tokenizer, GResourceTable* table);
  void checkDuplicateIDs(GRcTokenizer& tokenizer) const;
};

#endif
