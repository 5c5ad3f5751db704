#pragma once

#include <QIcon>
#include <QList>
#include <QSize>
#include <QString>

namespace vialwright {

// One image file of an icon, and the size of its image.
struct IconFile
{
    QString path;
    QSize size;
};

// An icon made of image files, one per size, that reads them only when a pixmap or a painting
// is first asked of it. Qt reads and decodes each file as it is added to an icon, which costs
// milliseconds at start-up; a platform that shows no window icon never needs them. Once read,
// it is the icon that adding the files to a QIcon makes, and draws the same pixels.
[[nodiscard]] QIcon FileIcon(const QList<IconFile>& files);

} // namespace vialwright
