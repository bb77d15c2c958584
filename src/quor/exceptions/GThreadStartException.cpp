/*
 * Takes no system return code; GException receives 0 with the message.
 */
#include "quor/exceptions/GThreadStartException.h"

GThreadStartException::GThreadStartException(const char* message) : GException(message, 0) {}

GThreadStartException::~GThreadStartException() {}
