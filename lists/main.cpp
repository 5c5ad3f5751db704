/*
 * Prepares the process first, then lets the lists program's result become the exit code.
 */
#include "lists/ListsProgram.h"
#include "platform/ProcessStart.h"

int main(int argc, char* argv[])
{
    vialwright::PrepareProcess();
    return vialwright::RunListsProgram(argc, argv);
}
