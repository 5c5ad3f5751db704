#include "app/Program.h"

#include "app/ErrorDisplay.h"
#include "widgets/FileIcon.h"
#include "app/Main.h"
#include "app/Shutdown.h"

#include <QApplication>
#include <QByteArrayView>

namespace vialwright {

namespace {

// Form1 names the window only while it exists.
class MainFormSlot
{
public:
    explicit MainFormSlot(TForm1* form) { Form1 = form; }
    ~MainFormSlot() { Form1 = nullptr; }
    MainFormSlot(const MainFormSlot&) = delete;
    MainFormSlot& operator=(const MainFormSlot&) = delete;
};

} // namespace

QIcon ApplicationIcon()
{
    QList<IconFile> files;
    for (const int size : {16, 32, 48, 256})
        files.append({QStringLiteral(":/icons/vialwright-%1.png").arg(size), QSize(size, size)});
    return FileIcon(files);
}

int RunProgram(const FormFactory& makeForm, Dialogs& errorDisplay)
{
    try {
        const std::unique_ptr<TForm1> form = makeForm();
        MainFormSlot slot(form.get());
        // A child of the window, so that it goes with it, and tests can find it there.
        new ShutdownWatch(*form, form.get());
        form->show();
        // Without a window manager (a virtual display) nothing else would activate the window,
        // and the lists are loaded at its first activation.
        form->activateWindow();
        QApplication::exec();
        // A script that ended the program by a signal learns from this that the edits are not
        // in "Types.pot".
        if (form->typesUnsaved())
            return ExitTypesUnsaved;
    } catch (const std::exception& e) {
        errorDisplay.showError(ErrorBoxText(ErrorMessage(e)));
    } catch (...) {
        errorDisplay.showError(ErrorBoxText(QStringLiteral("Unknown error")));
    }
    return 0;
}

int RunProgram()
{
    QApplication::setWindowIcon(ApplicationIcon());
    const std::unique_ptr<Dialogs> errorDisplay = MakeWidgetDialogs(nullptr);
    return RunProgram([] { return std::make_unique<TForm1>(); }, *errorDisplay);
}

bool DisplayExpected(int argc, const char* const* argv)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS) && !defined(Q_OS_ANDROID)
    for (int i = 1; i < argc; ++i) {
        const QByteArrayView arg(argv[i]);
        if (arg == "-platform" || arg == "--platform" || arg.startsWith("-platform="))
            return true;
    }
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        if (!qEnvironmentVariableIsEmpty(name))
            return true;
    }
    return false;
#else
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    return true;
#endif
}

const char* NoDisplayMessage()
{
    return "vialwright: no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY "
           "is set).\n"
           "Start it from a desktop session, or on a machine without one under a virtual "
           "display:\n"
           "    xvfb-run vialwright\n"
           "To make potion reports without a window, use vialwright-report.\n";
}

} // namespace vialwright
