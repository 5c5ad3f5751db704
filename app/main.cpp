#include "Program.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    // Without a display Qt would abort with advice about reinstalling; say what helps instead.
    if (!vialwright::DisplayExpected(argc, argv)) {
        std::fputs(vialwright::NoDisplayMessage(), stderr);
        return 1;
    }
    QApplication app(argc, argv);
    return vialwright::RunProgram();
}
