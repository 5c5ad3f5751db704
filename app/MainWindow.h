#pragma once

#include "app/BatchFile.h"
#include "app/Dialogs.h"
#include "app/WindowCodePage.h"
#include "catalogue/Catalogue.h"
#include "catalogue/ListFolder.h"
#include "generation/Random.h"

#include <QWidget>

#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vialwright {

class Announcer;
class ReportView;
class StringGrid;
class UpDown;

// What the window is started with; the program uses the defaults, tests inject the rest.
struct WindowOptions
{
    QString folder;              // empty: the current working directory
    std::optional<quint32> seed; // empty: the clock
    Dialogs* dialogs = nullptr;  // null: the real message boxes
};

// The main window. It wires the controls to the catalogue and the generator; the algorithms
// live in the libraries below it.
class MainWindow : public QWidget
{
    Q_OBJECT

public:
    explicit MainWindow(WindowOptions options = {}, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Saves for the session's commit of its data or a termination signal, as a close does. A
    // failure is asked about only when the session allows interaction; otherwise it is told on
    // standard error and the types go to a recovery file. Where a "Types.pot" that another
    // program changed was kept is told on standard error only. Types that an earlier save at
    // the end has already dealt with are not asked about or kept aside again (that would only
    // repeat the same box, or write a second recovery file); if that save failed, they are only
    // tried once more without a word. Nothing is saved after the window has closed.
    void saveForShutdown(bool interactionAllowed = false);
    // Ends a generation in progress at its next look at Cancel, as Cancel does, and any later
    // one at its first: the program is ending and must not wait for a run.
    void cancelGeneration() { m_generationCancelled = true; }
    // Whether the last save at the end failed, so that the types are not in "Types.pot".
    [[nodiscard]] bool typesUnsaved() const { return m_typesUnsaved; }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private slots:
    // Each runs inside RunHandler, so that an error shows in the error display and the program
    // goes on. Each reads the controls, not the signal's arguments.
    void onGenerateClicked(); // MainWindowGeneration.cpp
    void onCountEdited();     // MainWindowGeneration.cpp
    void onTypeCellEdited();  // MainWindowTypeGrid.cpp
    void onEditListClicked(); // MainWindowTypeGrid.cpp
    void onSavePotionsAs();   // MainWindowSavePotions.cpp

private:
    MainWindow(WindowOptions options, WindowCodePage codePage, QWidget* parent);

    // The tests' and benchmarks' one way inside (tests/support/MainWindowProbe.h).
    friend struct MainWindowProbe;

    // The controls and their layout (MainWindowLayout.cpp), made once by the constructor.
    void buildControls();
    QFrame* m_controlPanel = nullptr;
    QPushButton* m_generateButton = nullptr;
    QLabel* m_countLabel = nullptr;
    QLineEdit* m_countField = nullptr;
    UpDown* m_countStepper = nullptr;
    QLabel* m_typesLabel = nullptr;
    StringGrid* m_typeGrid = nullptr;
    QCheckBox* m_editListCheck = nullptr;
    QFrame* m_reportPanel = nullptr;
    ReportView* m_reportBox = nullptr;
    // Tells a screen reader what Generate made.
    Announcer* m_announcer = nullptr;

    // Window, start-up and shut-down (MainWindow.cpp).
    // Loads the lists at the first activation, and tells what the load found.
    void activateFirstTime();
    // Saves the types. A failed save is told with the reason, and the user may retry it. A
    // "Types.pot" that another program changed is kept aside first, and a box says where.
    void saveAtClose();
    std::unique_ptr<Dialogs> m_ownDialogs;
    Dialogs* m_dialogs = nullptr;
    Catalogue m_catalogue;
    RandomState m_random;
    quint32 m_seed = 0;
    ListFolder m_folder;
    // What choosing the code page m_folder reads in has to tell, shown with the load's findings.
    std::optional<LoadFinding> m_codePageFinding;
    LoadReport m_loadReport;
    // Nothing is written over "Types.pot" before the lists have been read from it.
    bool m_loaded = false;
    bool m_closed = false;
    // The types as the last save at the end left them, in "Types.pot" or a recovery file.
    std::optional<QByteArray> m_endSaved;
    bool m_typesUnsaved = false;
    bool m_generationCancelled = false;
    // mayAsk: a failure may be asked about; atClose: the user closed the window and is there to
    // read a box.
    void saveTypes(bool mayAsk, bool atClose);
    // After a failed save: keeps the types in a recovery file and tells where, in a box or, with
    // nobody to ask, on standard error.
    void keepUnsavedTypes(const QString& saveError, bool inABox);
    // After the user chose to keep a "Types.pot" that another program changed: keeps the
    // window's types in a recovery file, and tells where.
    void keepTypesBesideFile();
    // Tells what a save did beside saving: where it kept a "Types.pot" that another program
    // had changed, once per copy, and that it wrote the file in UTF-8.
    void tellChangedCopy(const SaveResult& result, bool inABox);
    QString m_changedCopyTold;
    void showLoadFindings();

    // Potion type grid (MainWindowTypeGrid.cpp).
    void setUpTypeGrid();
    void fillTypeGrid();
    // Stores the edit of the grid's current cell in the catalogue, and shows what was stored.
    void applyTypeCellEdit();
    bool m_listFullTold = false;

    // Generation controls (MainWindowGeneration.cpp).
    void setUpGenerationControls();
    // Alt+G presses Generate; Alt+N, Alt+P, Alt+E and Alt+R go to the count, the grid, the
    // check box and the report; the focus shown from the start (MainWindowShortcuts.cpp).
    void setUpShortcuts();
    void generatePotions();
    // Fills the report box with the report of GenerateCount potions, piece by piece, until the
    // end or Cancel; true when Cancel ended it.
    [[nodiscard]] bool fillReport();
    // What the last press made, for Save Potions As.
    GeneratedBatch m_lastBatch;

    // Save Potions As, in the report box's context menu and on Ctrl+S there
    // (MainWindowSavePotions.cpp).
    void setUpSavePotions();
    QAction* m_savePotionsAction = nullptr;
};

} // namespace vialwright
