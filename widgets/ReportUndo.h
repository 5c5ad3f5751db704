#pragma once

#include <QString>

#include <vector>

namespace vialwright {

// One change of the report's text: removed was taken out at position and inserted put in.
struct ReportEdit
{
    qint64 position = 0;
    QString removed;
    QString inserted;
    // One key's typing or deleting, with nothing selected: runs of them make one step.
    bool typed = false;
};

// The user's edits, to undo and redo in steps as a text box takes them: a run of typing is one
// step, and so is a run of Delete or Backspace presses, but a line break, a paste and a removed
// selection are steps of their own (typing straight on after one joins it).
class ReportUndo
{
public:
    // A new edit, merged into the last step where typing or deleting goes on; forgets the steps
    // undone before it.
    void record(ReportEdit edit);
    void clear();

    [[nodiscard]] bool canUndo() const { return m_done > 0; }
    // How many steps are done: the same count, the same text.
    [[nodiscard]] size_t position() const { return m_done; }
    // The next edit starts a step of its own, so that the text as it stands now has a position.
    void keepSeparate() { m_separateFrom = m_steps.size(); }
    [[nodiscard]] bool canRedo() const { return m_done < m_steps.size(); }
    // The step to take back (or again); nullptr when there is none.
    [[nodiscard]] const ReportEdit* undo();
    [[nodiscard]] const ReportEdit* redo();

private:
    [[nodiscard]] static bool merge(ReportEdit& last, const ReportEdit& next);

    std::vector<ReportEdit> m_steps;
    size_t m_done = 0;
    size_t m_separateFrom = 0;
};

} // namespace vialwright
