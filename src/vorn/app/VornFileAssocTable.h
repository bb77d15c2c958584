#ifndef VORNFILEASSOCTABLE_H
#define VORNFILEASSOCTABLE_H

#include "quor/primitives/GString.h"
#include "quor/util/GArray.h"

class GSectionBag;

// The file association table. Nothing fills it yet and nothing of it is
// stored, so its settings hooks leave both the table and the file alone.
class VornFileAssocTable : public GObject
{
public:
  class Item : public GObject
  {
  public:
    Item() = default;
    Item(const Item& src) = default;
    virtual ~Item() override;
  };

  static constexpr int INITIAL_ROOM = 64;

  GArray<Item> items;

  VornFileAssocTable();
  virtual ~VornFileAssocTable() override;

  void queryProfile(GSectionBag& ini, const GString& sectName);
  void writeProfile(GSectionBag& ini, const GString& sectName);
};

#endif
