/*
 * Builds the table with room for INITIAL_ROOM items; both settings hooks have empty bodies, so
 * calling them changes nothing.
 */
#include "vorn/app/VornFileAssocTable.h"

VornFileAssocTable::Item::~Item() = default;

VornFileAssocTable::VornFileAssocTable() : items(INITIAL_ROOM) {}

VornFileAssocTable::~VornFileAssocTable() = default;

void VornFileAssocTable::queryProfile(GSectionBag& /*ini*/, const GString& /*sectName*/) {}

void VornFileAssocTable::writeProfile(GSectionBag& /*ini*/, const GString& /*sectName*/) {}
