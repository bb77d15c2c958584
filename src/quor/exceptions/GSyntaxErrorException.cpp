/*
 * Keeps column and line beside the message; neither is added to its text.
 */
#include "quor/exceptions/GSyntaxErrorException.h"

GSyntaxErrorException::GSyntaxErrorException(const char* message, int column, int line)
    : GException(message, 0), column(column), line(line)
{}

GSyntaxErrorException::~GSyntaxErrorException() {}
