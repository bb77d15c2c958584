/*
 * Defines the destructor out of line, so it is compiled here.
 */
#include "vorn/VornDlgFileFilterProperties.h"

VornDlgFileFilterProperties::~VornDlgFileFilterProperties() = default;
