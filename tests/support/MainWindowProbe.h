#pragma once

#include "app/MainWindow.h"

namespace vialwright {

// The one way tests and benchmarks reach inside the main window: its controls under their
// roles, the state they drive, and the steps a test takes without a user's event.
struct MainWindowProbe
{
    explicit MainWindowProbe(MainWindow& window)
        : controlPanel(window.m_controlPanel), generateButton(window.m_generateButton),
          countLabel(window.m_countLabel), countField(window.m_countField),
          countStepper(window.m_countStepper), typesLabel(window.m_typesLabel),
          typeGrid(window.m_typeGrid), editListCheck(window.m_editListCheck),
          reportPanel(window.m_reportPanel), reportBox(window.m_reportBox), m_window(window)
    {
    }

    QFrame* controlPanel;
    QPushButton* generateButton;
    QLabel* countLabel;
    QLineEdit* countField;
    UpDown* countStepper;
    QLabel* typesLabel;
    StringGrid* typeGrid;
    QCheckBox* editListCheck;
    QFrame* reportPanel;
    ReportView* reportBox;

    [[nodiscard]] Catalogue& catalogue() const { return m_window.m_catalogue; }
    [[nodiscard]] const RandomState& randomState() const { return m_window.m_random; }
    [[nodiscard]] const LoadReport& loadReport() const { return m_window.m_loadReport; }
    // What a close does to the types, without the close.
    void saveAtClose() const { m_window.saveAtClose(); }
    void fillTypeGrid() const { m_window.fillTypeGrid(); }

private:
    MainWindow& m_window;
};

[[nodiscard]] inline MainWindowProbe Parts(MainWindow& window)
{
    return MainWindowProbe(window);
}

} // namespace vialwright
