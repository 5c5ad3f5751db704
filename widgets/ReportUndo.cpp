#include "widgets/ReportUndo.h"

namespace vialwright {

void ReportUndo::record(ReportEdit edit)
{
    m_steps.resize(m_done);
    if (!m_steps.empty() && merge(m_steps.back(), edit))
        return;
    m_steps.push_back(std::move(edit));
    m_done = m_steps.size();
}

void ReportUndo::clear()
{
    m_steps.clear();
    m_steps.shrink_to_fit();
    m_done = 0;
}

const ReportEdit* ReportUndo::undo()
{
    if (!canUndo())
        return nullptr;
    return &m_steps[--m_done];
}

const ReportEdit* ReportUndo::redo()
{
    if (!canRedo())
        return nullptr;
    return &m_steps[m_done++];
}

bool ReportUndo::merge(ReportEdit& last, const ReportEdit& next)
{
    const auto noBreak = [](const QString& text) { return !text.contains(u'\n'); };
    if (!noBreak(last.removed) || !noBreak(last.inserted) || !noBreak(next.removed) ||
        !noBreak(next.inserted))
        return false;
    // Typing on after the last step's own text.
    if (next.removed.isEmpty() && !next.inserted.isEmpty() && !last.inserted.isEmpty() &&
        next.position == last.position + last.inserted.size()) {
        last.inserted += next.inserted;
        return true;
    }
    if (!next.inserted.isEmpty() || next.removed.isEmpty() || !last.inserted.isEmpty() ||
        last.removed.isEmpty())
        return false;
    // Delete, taking the characters after the same position.
    if (next.position == last.position) {
        last.removed += next.removed;
        return true;
    }
    // Backspace, taking the characters before it.
    if (next.position + next.removed.size() == last.position) {
        last.removed.prepend(next.removed);
        last.position = next.position;
        return true;
    }
    return false;
}

} // namespace vialwright
