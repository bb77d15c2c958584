/*
 * Gives the base of the option records its out-of-line destructor.
 */
#include "vorn/app/VornAbstractOptions.h"

VornAbstractOptions::~VornAbstractOptions() = default;
