/*
 * The caller supplies the message alone; the error code is 0.
 */
#include "quor/exceptions/GIllegalArgumentException.h"

GIllegalArgumentException::GIllegalArgumentException(const char* message) : GException(message, 0) {}

GIllegalArgumentException::~GIllegalArgumentException() {}
