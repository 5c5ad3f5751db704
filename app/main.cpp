#include "Main.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    vialwright::TForm1 form;
    vialwright::Form1 = &form;
    form.show();
    app.exec();
    return 0;
}
