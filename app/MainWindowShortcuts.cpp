#include "app/MainWindow.h"

#include "widgets/ControlShortcut.h"
#include "widgets/ReportView.h"
#include "widgets/StringGrid.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace vialwright {

void MainWindow::setUpShortcuts()
{
    // The captions stay as they are: the shortcuts are told to a screen reader with each control.
    SetControlShortcut(m_generateButton, QKeySequence(Qt::ALT | Qt::Key_G));
    SetControlShortcut(m_countField, QKeySequence(Qt::ALT | Qt::Key_N));
    SetControlShortcut(m_typeGrid, QKeySequence(Qt::ALT | Qt::Key_P));
    SetControlShortcut(m_editListCheck, QKeySequence(Qt::ALT | Qt::Key_E));
    SetControlShortcut(m_reportBox, QKeySequence(Qt::ALT | Qt::Key_R));
    // The focus is shown from the start, as after a move by the keyboard: the window is made for
    // the keyboard, and Generate starts with the focus.
    setAttribute(Qt::WA_KeyboardFocusChange);
}

} // namespace vialwright
