/*
 * Hands out a Progress that ignores the values it is given and never reports a cancel.
 */
#include "ProgressDialog.h"

namespace vialwright {

namespace {

class NoProgress final : public Progress
{
public:
    void setValue(qint64) override {}
    bool cancelled() override { return false; }
};

} // namespace

std::unique_ptr<Progress> MakeProgressDialog(QWidget*, qint64)
{
    return std::make_unique<NoProgress>();
}

} // namespace vialwright
