#include "widgets/ProgressDialog.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QEventLoop>
#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <limits>
#include <utility>

namespace vialwright {

namespace {

// The time given to a screen reader's questions at each look at Cancel, while one is active.
constexpr int ScreenReaderAnswerMs = 4;
// Longer than the accessibility bridge waits for a screen reader's answer about a key.
constexpr int KeyAnswerWaitMs = 1000;

class ProgressBox final : public Progress
{
public:
    ProgressBox(QWidget* parent, qint64 total, QString label)
        : m_parent(parent), m_label(std::move(label)), m_total(std::max<qint64>(total, 0)),
          // The bar counts in int; a larger total is shown in steps of several potions.
          m_scale(std::max<qint64>(1, m_total / std::numeric_limits<int>::max() + 1))
    {
        m_clock.start();
    }

    ~ProgressBox() override
    {
        if (!m_dialog)
            return;
        // Hidden now, deleted a while later: a key pressed or let go in the box just before it
        // goes is first held by the accessibility bridge, which asks the screen reader about it
        // and, finding the box gone when the answer comes, would never free its copy.
        m_dialog->hide();
        QTimer::singleShot(KeyAnswerWaitMs, m_dialog.data(), &QObject::deleteLater);
        // Without a window manager nobody gives the window back its activation, and a screen
        // reader that follows the active window would hear nothing more from it.
        if (m_parent)
            m_parent->window()->activateWindow();
    }

    ProgressBox(const ProgressBox&) = delete;
    ProgressBox& operator=(const ProgressBox&) = delete;

    void setValue(qint64 done) override
    {
        // m_shown keeps a dialog that went with its parent from being made again.
        if (!m_dialog && !m_shown && m_clock.elapsed() >= ProgressShowAfterMs)
            show();
        if (m_dialog)
            m_dialog->setValue(int(std::clamp<qint64>(done, 0, m_total) / m_scale));
    }

    bool cancelled() override
    {
        if (!m_dialog)
            return m_cancelled;
        QCoreApplication::processEvents();
        // A screen reader asks one question at a time and waits for each answer: given a moment,
        // it gets through a good many, so that it can present the box while the run goes on.
        if (QAccessible::isActive()) {
            QEventLoop answering;
            QTimer::singleShot(ScreenReaderAnswerMs, &answering, &QEventLoop::quit);
            answering.exec();
        }
        if (m_dialog && m_dialog->wasCanceled())
            m_cancelled = true;
        return m_cancelled;
    }

private:
    void show()
    {
        m_shown = true;
        m_dialog = new QProgressDialog(m_parent);
        m_dialog->setWindowModality(Qt::WindowModal);
        m_dialog->setWindowTitle(m_parent ? m_parent->window()->windowTitle() : QString());
        m_dialog->setLabelText(m_label);
        m_dialog->setCancelButtonText(QStringLiteral("Cancel"));
        m_dialog->setRange(0, int(m_total / m_scale));
        // The run itself keeps the box up; it must not vanish or reset when the bar is full.
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
        m_dialog->setMinimumDuration(0);
        m_dialog->show();
        // Active from the start, with or without a window manager, so that a screen reader
        // presents it as the dialog it is and follows its bar.
        m_dialog->raise();
        m_dialog->activateWindow();
    }

    QPointer<QWidget> m_parent;
    QString m_label;
    qint64 m_total;
    // Declared after m_total, from which it is initialised. A total of 3,000,000,000 gives 1 + 1 =
    // 2, so the bar runs to 1,500,000,000.
    qint64 m_scale;
    QElapsedTimer m_clock;
    QPointer<QProgressDialog> m_dialog;
    bool m_shown = false;
    bool m_cancelled = false;
};

} // namespace

std::unique_ptr<Progress> MakeProgressDialog(QWidget* parent, qint64 total, const QString& label)
{
    return std::make_unique<ProgressBox>(parent, total, label);
}

} // namespace vialwright
