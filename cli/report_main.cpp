/*
 * Prepares the process first; the exit code is RunReportProgram's result.
 */
#include "cli/ReportProgram.h"
#include "platform/ProcessStart.h"

int main(int argc, char* argv[])
{
    vialwright::PrepareProcess();
    return vialwright::RunReportProgram(argc, argv);
}
