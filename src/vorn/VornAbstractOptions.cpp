/*
 * Defines the destructor out of line, so it is compiled here.
 */
#include "vorn/VornAbstractOptions.h"

VornAbstractOptions::~VornAbstractOptions() = default;
