/*
 * Passes the message up through GOpenFileException, which sets error code 0.
 */
#include "quor/exceptions/GFileNotFoundException.h"

GFileNotFoundException::GFileNotFoundException(const char* message) : GOpenFileException(message) {}

GFileNotFoundException::~GFileNotFoundException() {}
