#include "widgets/FileIcon.h"

#include <QIconEngine>
#include <QPainter>

#include <optional>
#include <utility>

namespace vialwright {

namespace {

class FileIconEngine : public QIconEngine
{
public:
    explicit FileIconEngine(QList<IconFile> files) : m_files(std::move(files)) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        // A ratio of 1 takes the files' own engine as it is, as QIcon does for itself.
        return loaded().pixmap(size, 1.0, mode, state);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        loaded().paint(painter, rect, Qt::AlignCenter, mode, state);
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return loaded().actualSize(size, mode, state);
    }

    // The files are added for the normal mode and the off state, the only ones with sizes of
    // their own; that much is known without reading them.
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        if (mode != QIcon::Normal || state != QIcon::Off)
            return {};
        QList<QSize> sizes;
        for (const IconFile& file : m_files)
            sizes.append(file.size);
        return sizes;
    }

    bool isNull() override { return m_files.isEmpty(); }

    QIconEngine* clone() const override { return new FileIconEngine(*this); }

    QString key() const override { return QStringLiteral("FileIconEngine"); }

private:
    QIcon& loaded()
    {
        if (!m_icon) {
            m_icon.emplace();
            for (const IconFile& file : m_files)
                m_icon->addFile(file.path, file.size);
        }
        return *m_icon;
    }

    QList<IconFile> m_files;
    std::optional<QIcon> m_icon;
};

} // namespace

QIcon FileIcon(const QList<IconFile>& files)
{
    return QIcon(new FileIconEngine(files));
}

} // namespace vialwright
