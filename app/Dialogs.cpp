#include "Dialogs.h"

namespace vialwright {

namespace {

class NullProgress final : public Progress
{
public:
    void setValue(qint64) override {}
    bool cancelled() override { return false; }
};

class WidgetDialogs final : public Dialogs
{
public:
    explicit WidgetDialogs(QWidget* parent) : m_parent(parent) {}
    void showError(const QString&) override {}
    void showLoadWarning(const QString&) override {}
    SaveFailedChoice askSaveFailed(const QString&) override
    {
        return SaveFailedChoice::CloseWithoutSaving;
    }
    void showInformation(const QString&) override {}
    std::unique_ptr<Progress> startProgress(qint64) override
    {
        return std::make_unique<NullProgress>();
    }

private:
    QWidget* m_parent;
};

} // namespace

std::unique_ptr<Dialogs> MakeWidgetDialogs(QWidget* parent)
{
    return std::make_unique<WidgetDialogs>(parent);
}

} // namespace vialwright
