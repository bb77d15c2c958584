/*
 * Keeps a command's user data beside the ID held by the base class; loading from a script reads
 * nothing.
 */
#include "quor/resource/GAbstractCommand.h"

GAbstractCommand::GAbstractCommand() {}

GAbstractCommand::GAbstractCommand(const GString& id, const GString& userData)
    : GAbstractResource(id), userData(userData)
{}

GAbstractCommand::~GAbstractCommand() {}

void GAbstractCommand::loadFromScript(GRcTokenizer&, GResourceTable*) {}
