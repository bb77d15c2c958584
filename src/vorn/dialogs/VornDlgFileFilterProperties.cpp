#include "vorn/dialogs/VornDlgFileFilterProperties.h"

VornDlgFileFilterProperties::~VornDlgFileFilterProperties() = default;
