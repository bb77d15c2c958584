/*
 * Stores the message with error code 0, as no system call is involved.
 */
#include "quor/exceptions/GNoSuchResourceException.h"

GNoSuchResourceException::GNoSuchResourceException(const char* message) : GException(message, 0) {}

GNoSuchResourceException::~GNoSuchResourceException() {}
