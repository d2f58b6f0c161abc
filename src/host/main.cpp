/*
 * Hands the command line to RunCommandLine and returns its result as the exit code.
 */
#include "host/commands/command.h"

int main(int argc, char** argv)
{
    return tavelmor::RunCommandLine(argc, argv);
}
