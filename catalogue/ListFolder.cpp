#include "ListFolder.h"

namespace vialwright {

ListFolder::ListFolder(QString path) : m_path(std::move(path)) {}
QString ListFolder::filePath(int list) const { return QString::fromLatin1(ListFileNames[list]); }
LoadReport ListFolder::LoadCatalogue(Catalogue&) { return {}; }
SaveResult ListFolder::SaveTypes(const Catalogue&) { return {}; }
void ReadAttributeList(Catalogue&, int, TextInStream&, const QString&, LoadReport&) {}
bool ReadTypesList(Catalogue&, TextInStream&, const QString&, LoadReport&) { return true; }
QByteArray TypesFileBytes(const Catalogue&) { return {}; }

} // namespace vialwright
