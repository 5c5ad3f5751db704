#include "cli/ReportProgram.h"

#include <csignal>

int main(int argc, char* argv[])
{
#ifdef SIGXFSZ
    // Past the file size limit (ulimit -f) a write then fails with a reason to tell, and the
    // saved file's temporary copy is removed, instead of the signal ending the program there.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    return vialwright::RunReportProgram(argc, argv);
}
