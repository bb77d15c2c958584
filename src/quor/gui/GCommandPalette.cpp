/*
 * Builds a visible child window with native y coordinates on the given parent; both set-up methods
 * ignore their arguments.
 */
#include "quor/gui/GCommandPalette.h"

GCommandPalette::GCommandPalette(GWindow& parent, const GString& name, const GString& constraints)
    : GWindow(name, constraints, &parent, &parent, GWindowClass::GENERIC, WS_VISIBLE, OPT_NATIVE_Y)
{}

GCommandPalette::~GCommandPalette() {}

void GCommandPalette::setMenubar(GMenuResource&, bool, GResourceTable*, bool) {}

void GCommandPalette::setToolbar(GToolbarResource&, GResourceTable*) {}
