#pragma once

#include <QList>
#include <QPlainTextEdit>
#include <QPointer>

class QAction;

namespace vialwright {

// The report box: editable plain text shown in its own font, word-wrapped, filled a whole piece
// at a time. Tab moves the focus on rather than typing a tab, and an Alt or Meta combination
// never types.
//
// The box holds at most MaximumCharacters characters (each line break counts as one) and at
// most MaximumLines lines: a box filled to either limit stays well within the memory of a modest
// machine, also once every line has been laid out anew (after a resize) and the whole text
// copied, while a report of a million potions from the built-in lists still fits.
class ReportBox : public QPlainTextEdit
{
    Q_OBJECT

public:
    static constexpr qint64 MaximumCharacters = 100'000'000;
    static constexpr qint64 MaximumLines = 1'500'000;
    static constexpr int ToldCharacters = 100'000;

    explicit ReportBox(QWidget* parent = nullptr);
    ~ReportBox() override;

    // A new report written over the old one, told to a screen reader as one change: while it
    // lives, the box tells nothing of the pieces going in; when it goes, it tells the old text
    // replaced by the new, each up to its first ToldCharacters. A reader reads nothing from the
    // change itself, and one of tens of megabytes would keep it busy, deaf to keys, for seconds.
    class Rewrite
    {
    public:
        explicit Rewrite(ReportBox& box);
        ~Rewrite();
        Rewrite(const Rewrite&) = delete;
        Rewrite& operator=(const Rewrite&) = delete;

    private:
        ReportBox& m_box;
        QString m_old;
        bool m_told;
    };

    // Empties the box and drops its tab stops.
    void clearReport();

    // Appends whole lines, each ended by '\n', in one operation; the caret stays where it is.
    // The report's own filling is not an undo step. When a line would take the box past one of its
    // limits, the lines before it are kept, that line and the rest are not, and EOutOfResources
    // "RichEdit line insertion error" is raised.
    void appendLines(const QString& lines);

    // Tab stops for every paragraph, in points from the left edge of the text.
    void setTabStopsInPoints(const QList<qreal>& points);
    [[nodiscard]] QList<qreal> tabStopsInPoints() const;

    // The caret before the first character, nothing selected, the start in view.
    void showStart();

    // Characters and lines of the box as appendLines counts them.
    [[nodiscard]] qint64 characterCount() const;
    [[nodiscard]] qint64 lineCount() const;

    // The limits can be lowered, so that a test need not fill gigabytes.
    void setCharacterLimit(qint64 characters);
    [[nodiscard]] qint64 characterLimit() const { return m_characterLimit; }
    void setLineLimit(qint64 lines);
    [[nodiscard]] qint64 lineLimit() const { return m_lineLimit; }

    // Read as a report: a screen reader reads the box by the report's own lines (a potion each,
    // however it wraps on the screen) and by words that are the words (ReportBoxAccessible), and
    // Down, Up, Ctrl+Left and Ctrl+Right move the caret by those same lines and words, Shift
    // extending the selection, so that what the caret reaches is what is read. Off (the default),
    // the box reads and moves as any plain text box.
    void setReadAsReport(bool on);
    [[nodiscard]] bool readAsReport() const { return m_readAsReport; }

    // Adds action at the end of the box's standard context menu (Undo ... Select All), after a
    // separator. The box does not own it.
    void addContextMenuAction(QAction* action);

    // With a focus mark, the box draws a focus frame in the palette's highlight along its edge
    // while it has the focus: the style leaves a text box's frame as it is, and the caret alone
    // is easily missed. Off by default, as in any plain text box.
    void setFocusMarked(bool on);
    [[nodiscard]] bool focusMarked() const { return m_focusMarked; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

    // What a copy, a cut and a drag take: exactly the characters of the selection, with a line
    // feed for each line break. Qt's own copy builds the text through a document fragment, which
    // walks every block (seconds for a long report) and turns no-break spaces into plain spaces.
    [[nodiscard]] QMimeData* createMimeDataFromSelection() const override;

private:
    void insertAtEnd(const QString& text);

    QList<QPointer<QAction>> m_menuActions;
    qint64 m_characterLimit = MaximumCharacters;
    qint64 m_lineLimit = MaximumLines;
    bool m_readAsReport = false;
    bool m_focusMarked = false;
};

} // namespace vialwright
