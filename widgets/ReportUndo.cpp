/*
 * Keeps the edits in one list, of which the first m_done are in effect and the rest wait for redo.
 * Undo and redo only move that mark and hand out the step; the caller has to apply it to the text.
 */
#include "widgets/ReportUndo.h"

namespace vialwright {

void ReportUndo::record(ReportEdit edit)
{
    m_steps.resize(m_done);
    // Steps up to the mark set by keepSeparate are closed: with 3 steps and the mark at 3, the
    // next edit becomes the fourth.
    if (m_steps.size() > m_separateFrom && merge(m_steps.back(), edit))
        return;
    m_steps.push_back(std::move(edit));
    m_done = m_steps.size();
}

void ReportUndo::clear()
{
    m_steps.clear();
    m_steps.shrink_to_fit();
    m_done = 0;
    m_separateFrom = 0;
}

const ReportEdit* ReportUndo::undo()
{
    if (!canUndo())
        return nullptr;
    // Points into the list, so it holds only until the next record or clear.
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
    if (!next.typed)
        return false;
    // Typing on after the last step's own text, unless that ended a line.
    if (next.removed.isEmpty() && !next.inserted.isEmpty()) {
        if (next.inserted.contains(u'\n') || last.inserted.isEmpty() ||
            last.inserted.endsWith(u'\n') || next.position != last.position + last.inserted.size())
            return false;
        last.inserted += next.inserted;
        return true;
    }
    if (!next.inserted.isEmpty() || next.removed.contains(u'\n') || !last.typed ||
        !last.inserted.isEmpty() || last.removed.isEmpty() || last.removed.contains(u'\n'))
        return false;
    // Delete, taking the characters after the same position.
    if (next.position == last.position) {
        last.removed += next.removed;
        return true;
    }
    // Backspace, taking the characters before it.
    if (next.position + next.removed.size() == last.position) {
        // Backspacing over "ab" removes "b" at 1, then "a" at 0, which joins into "ab" at 0.
        last.removed.prepend(next.removed);
        last.position = next.position;
        return true;
    }
    return false;
}

} // namespace vialwright
