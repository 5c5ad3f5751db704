#pragma once

#include "catalogue/Catalogue.h"
#include "app/Dialogs.h"
#include "app/ErrorDisplay.h"
#include "catalogue/ListFolder.h"
#include "generation/Random.h"

#include <QWidget>

#include <memory>
#include <optional>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vialwright {

class ReportBox;
class StringGrid;
class UpDown;

// What the window is started with; the program uses the defaults, tests inject the rest.
struct FormOptions
{
    QString folder;              // empty: the current working directory
    std::optional<quint32> seed; // empty: the clock
    Dialogs* dialogs = nullptr;  // null: the real message boxes
};

// The main window. It wires the controls to the catalogue and the generator; the algorithms
// live in the libraries below it.
class TForm1 : public QWidget
{
    Q_OBJECT

public:
    explicit TForm1(FormOptions options = {}, QWidget* parent = nullptr);
    ~TForm1() override;

    // The controls, under their names.
    QFrame* Panel2 = nullptr;
    StringGrid* TypeGrid = nullptr;
    QPushButton* GenerateBtn = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* NumGenerateEdit = nullptr;
    QLabel* Label2 = nullptr;
    UpDown* UpDown1 = nullptr;
    QCheckBox* EditCheck = nullptr;
    QFrame* Panel1 = nullptr;
    ReportBox* RichEdit1 = nullptr;

    // Event handlers. Each reads the controls, not its arguments.
    void FormActivate();
    void GenerateBtnClick();
    // Saves the types. A failed save is told with the reason, and the user may retry it. A
    // "Types.pot" that another program changed is kept aside first, and a box says where.
    void FormClose();
    void TypeGridSetEditText();
    void NumGenerateEditChange();
    void EditCheckClick();

    // Operations called from the handlers.
    void GeneratePotions();
    void FillTypeGrid();

    // Saves for the session's commit of its data or a termination signal, as a close does. A
    // failure is asked about only when the session allows interaction; otherwise it is told on
    // standard error and the types go to a recovery file. Where a "Types.pot" that another
    // program changed was kept is told on standard error only. Types that an earlier save at
    // the end has already dealt with are not asked about or kept aside again (that would only
    // repeat the same box, or write a second recovery file); if that save failed, they are only
    // tried once more without a word. Nothing is saved after the window has closed.
    void SaveForShutdown(bool interactionAllowed = false);
    // Ends a generation in progress at its next look at Cancel, as Cancel does, and any later
    // one at its first: the program is ending and must not wait for a run.
    void CancelGeneration() { m_generationCancelled = true; }
    // Whether the last save at the end failed, so that the types are not in "Types.pot".
    [[nodiscard]] bool typesUnsaved() const { return m_typesUnsaved; }

    [[nodiscard]] const Catalogue& catalogue() const { return m_catalogue; }
    [[nodiscard]] Catalogue& catalogue() { return m_catalogue; }
    [[nodiscard]] const RandomState& randomState() const { return m_random; }
    [[nodiscard]] Dialogs& dialogs() { return *m_dialogs; }
    [[nodiscard]] const LoadReport& loadReport() const { return m_loadReport; }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    // Settings and wiring of each group of controls, called once from the constructor.
    void setUpTypeGrid();           // MainGrid.cpp
    void setUpGenerationControls(); // MainGenerate.cpp

    // Window, start-up and shut-down (Main.cpp).
    std::unique_ptr<Dialogs> m_ownDialogs;
    Dialogs* m_dialogs = nullptr;
    Catalogue m_catalogue;
    RandomState m_random;
    ListFolder m_folder;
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
    // Tells where the save kept a "Types.pot" that another program had changed, once per copy.
    void tellChangedCopy(const SaveResult& result, bool inABox);
    QString m_changedCopyTold;
    void showLoadFindings();

    // Potion type grid (MainGrid.cpp).
    bool m_listFullTold = false;

    // Generation controls (MainGenerate.cpp).
    // Fills RichEdit1 with the report of GenerateCount potions, piece by piece, until the end
    // or Cancel.
    void fillReport();
};

// The one main window of the running program.
extern TForm1* Form1;

} // namespace vialwright
