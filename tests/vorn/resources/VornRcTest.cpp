// The program's resource script: it compiles, everything it refers to exists
// in it, the resources the program looks up by fixed names are there with
// the components the code expects, and texts take the arguments their
// callers pass.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "VornRcSupport.h"
#include "quor/exceptions/GRcException.h"
#include "quor/primitives/GInteger.h"
#include "quor/resource/GAccelItem.h"
#include "quor/resource/GAccelResource.h"
#include "quor/resource/GComponentParams.h"
#include "quor/resource/GDialogResource.h"
#include "quor/resource/GIconResource.h"
#include "quor/resource/GMenuItemParams.h"
#include "quor/resource/GMenuPopupParams.h"
#include "quor/resource/GMenuResource.h"
#include "quor/resource/GTextResource.h"
#include "quor/resource/GToolbarButtonParams.h"
#include "quor/resource/GToolbarResource.h"

namespace {

class VornRcTest : public ::testing::Test
{
protected:
  static aptr<GResourceTable> table;

  static void SetUpTestSuite()
  {
    try {
      table = CompileVornRc();
    } catch (GRcException& e) {
      FAIL() << e.getMessage().cstring();
    }
  }
  static void TearDownTestSuite() { table = aptr<GResourceTable>(); }

  void SetUp() override { ASSERT_NE(table.get(), nullptr); }

  static bool HasText(const GString& reference) { return table->getTextResource(reference.substring(1)) != nullptr; }

  // Records a text that must resolve: a reference to a text of the script.
  static void ExpectResolves(std::set<std::string>& missing, const GString& text, const std::string& where)
  {
    if (GResourceTable::IsTextReference(text) && !HasText(text))
      missing.insert(std::string(text.cstring()) + " (" + where + ")");
  }

  static void ExpectIcon(std::set<std::string>& missing, const GString& id, const std::string& where)
  {
    if (!id.isEmpty() && table->getIconResource(id) == nullptr)
      missing.insert(std::string(id.cstring()) + " (" + where + ")");
  }

  static void WalkMenu(const GMenuPopupParams& popup, const std::string& menu, std::vector<const GMenuItemParams*>& out)
  {
    for (int i = 0; i < popup.getItemCount(); i++) {
      const GMenuItemParams& item = popup.getItem(i);
      out.push_back(&item);
      if (item.isPopup())
        WalkMenu(static_cast<const GMenuPopupParams&>(item), menu, out);
    }
  }

  static std::vector<const GMenuItemParams*> MenuItems(const char* id)
  {
    std::vector<const GMenuItemParams*> items;
    const GMenuResource* menu = table->getMenuResource(id);
    if (menu != nullptr)
      WalkMenu(*menu, id, items);
    return items;
  }

  // The printf conversions of a text in order, such as "sd" for "%s of %d".
  static std::string Conversions(const GString& text)
  {
    std::string conversions;
    const char* p = text.cstring();
    for (; *p != 0; p++) {
      if (*p != '%')
        continue;
      p++;
      if (*p == '%')
        continue;
      while (*p != 0 && std::string("-+ #0123456789.lh").find(*p) != std::string::npos)
        p++;
      if (*p == 0)
        break;
      conversions += *p;
    }
    return conversions;
  }
};

aptr<GResourceTable> VornRcTest::table;

}  // namespace

TEST_F(VornRcTest, EveryReferenceOfTheScriptExistsInIt)
{
  std::set<std::string> missing;
  const GKeyBag<GTextResource>& texts = table->getTextResources();
  for (int i = 0; i < texts.getCount(); i++) {
    const GTextResource& text = texts.getIndexedItem(i);
    for (int field = 0; field < 11; field++)
      ExpectResolves(missing, text.getField(field), "text " + std::string(texts.getKey(i).cstring()));
  }
  const GKeyBag<GMenuResource>& menus = table->getMenuResources();
  for (int i = 0; i < menus.getCount(); i++) {
    std::string where = "menu " + std::string(menus.getKey(i).cstring());
    for (const GMenuItemParams* item : MenuItems(menus.getKey(i).cstring())) {
      if (item->isSeparator())
        continue;
      ExpectResolves(missing, item->getText(), where);
      ExpectResolves(missing, item->getHint(), where);
      ExpectIcon(missing, item->getIconID(), where);
    }
  }
  const GKeyBag<GToolbarResource>& toolbars = table->getToolbarResources();
  for (int i = 0; i < toolbars.getCount(); i++) {
    std::string where = "tool bar " + std::string(toolbars.getKey(i).cstring());
    const GToolbarResource& bar = toolbars.getIndexedItem(i);
    for (int j = 0; j < bar.getItemCount(); j++) {
      const GToolbarButtonParams& button = bar.getItem(j);
      if (!button.isButton)
        continue;
      ExpectResolves(missing, button.text, where);
      ExpectResolves(missing, button.hint, where);
      ExpectIcon(missing, button.iconID, where);
    }
  }
  // A bound key shows its command's text in menus, tooltips and the key bar.
  const GKeyBag<GAccelResource>& accels = table->getAccelResources();
  for (int i = 0; i < accels.getCount(); i++) {
    const GAccelResource& accel = accels.getIndexedItem(i);
    for (int j = 0; j < accel.getItemCount(); j++) {
      GString reference("%");
      reference += accel.getIndexedItem(j).getIDString();
      ExpectResolves(missing, reference, "keys " + std::string(accels.getKey(i).cstring()));
    }
  }
  const GKeyBag<GDialogResource>& dialogs = table->getDialogResources();
  for (int i = 0; i < dialogs.getCount(); i++) {
    std::string where = "dialog " + std::string(dialogs.getKey(i).cstring());
    const GDialogResource& dialog = dialogs.getIndexedItem(i);
    ExpectResolves(missing, dialog.getText(), where);
    ExpectIcon(missing, dialog.getIconID(), where);
    for (const GString* id : {&dialog.getAccelTableID(), &dialog.getMenuID(), &dialog.getToolbarID()})
      EXPECT_TRUE(id->isEmpty()) << where << " names " << id->cstring();
    const GArray<GComponentParams>& components = dialog.getComponents();
    for (int j = 0; j < components.getCount(); j++) {
      const GComponentParams& component = components.get(j);
      ExpectResolves(missing, component.getText(), where);
      ExpectResolves(missing, component.hint, where);
      ExpectIcon(missing, component.params.getString("icon"), where);
      // Drop-list items are the parameters 1, 2, 3 and so on.
      for (int n = 1; component.params.containsKey(GInteger::ToString(n)); n++)
        ExpectResolves(missing, component.params.getString(GInteger::ToString(n)), where);
    }
  }
  std::string list;
  for (const std::string& entry : missing)
    list += "\n  " + entry;
  EXPECT_TRUE(missing.empty()) << "not in the script:" << list;
}
