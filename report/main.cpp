/*
 * Prepares the process first, then returns RunReportProgram's result as exit status.
 */
#include "platform/ProcessStart.h"
#include "report/ReportProgram.h"

int main(int argc, char* argv[])
{
    vialwright::PrepareProcess();
    return vialwright::RunReportProgram(argc, argv);
}
