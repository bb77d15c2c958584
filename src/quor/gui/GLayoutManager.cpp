/*
 * Holds only the destructor; the layout methods are pure virtual.
 */
#include "quor/gui/GLayoutManager.h"

GLayoutManager::~GLayoutManager() {}
