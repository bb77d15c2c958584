/*
 * Hands the message to GException, with a fixed 0 as second argument.
 */
#include "quor/exceptions/GAddComponentException.h"

GAddComponentException::GAddComponentException(const char* message) : GException(message, 0) {}

GAddComponentException::~GAddComponentException() {}
