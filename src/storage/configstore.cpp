#include "storage/configstore.h"

namespace zp {

struct TIniList::TIndex {};

bool TryStrToInt(QStringView, int &) { return false; }
int StrToIntDef(QStringView, int Default) { return Default; }
QStringList SplitFields(QStringView, QChar) { return {}; }
QString HexWord(std::uint32_t value) { return QStringLiteral("$%1").arg(value, 8, 16, QLatin1Char('0')).toUpper(); }
QString UnquoteValue(QStringView value) { return value.toString(); }
QString AsciiUpper(QStringView text) { return text.toString(); }

TIniList::TIniList() = default;
TIniList::~TIniList() = default;
QString TIniList::ReadString(const QString &, const QString &, const QString &Default) const { return Default; }
int TIniList::ReadInteger(const QString &, const QString &, int Default) const { return Default; }
bool TIniList::ReadBoolean(const QString &, const QString &, bool Default) const { return Default; }
void TIniList::WriteString(const QString &, const QString &, const QString &) { FChanged = true; }
void TIniList::WriteInteger(const QString &, const QString &, int) { FChanged = true; }
void TIniList::WriteBoolean(const QString &, const QString &, bool) { FChanged = true; }
void TIniList::SetText(const QString &) {}
QString TIniList::Text() const { return {}; }
void TIniList::Clear() { fLines.clear(); }
int TIniList::FindSectionHeader(const QString &) const { return -1; }
QStringList TIniList::SplitLines(QStringView) { return {}; }
int TIniList::FindKeyLine(int, const QString &) const { return -1; }
bool TIniList::SectionHasKey(int, const QString &) const { return false; }
int TIniList::SectionEnd(int) const { return LineCount(); }
void TIniList::ReplaceLine(int, const QString &) {}
void TIniList::InsertLine(int, const QString &) {}
void TIniList::RemoveLeadingEmptyLines() {}

TLargeIniFile::TLargeIniFile(const QString &FileName, int) : FFilename(FileName) {}
TLargeIniFile::TLargeIniFile(const QString &FileName, TFresh) : FFilename(FileName) {}
std::unique_ptr<TLargeIniFile> TLargeIniFile::CreateFresh(const QString &FileName)
{
    return std::unique_ptr<TLargeIniFile>(new TLargeIniFile(FileName, TFresh{}));
}
TLargeIniFile::~TLargeIniFile() = default;
QString TLargeIniFile::ReadString(const QString &, const QString &Default) const { return Default; }
int TLargeIniFile::ReadInteger(const QString &, int Default) const { return Default; }
bool TLargeIniFile::ReadBoolean(const QString &, bool Default) const { return Default; }
void TLargeIniFile::WriteString(const QString &, const QString &) {}
void TLargeIniFile::WriteInteger(const QString &, int) {}
void TLargeIniFile::WriteBoolean(const QString &, bool) {}
void TLargeIniFile::GetSubKeys(QStringList &list) const { list.clear(); }
QStringList TLargeIniFile::GetSubKeys() const { return {}; }
bool TLargeIniFile::FindPartialName(const QString &) { return false; }
int TLargeIniFile::GetNextItem(const QString &, QString &, QString &, QString &) { return -1; }
int TLargeIniFile::GetNextString(const QString &, QString &) { return -1; }
void TLargeIniFile::SaveNow() {}
void TLargeIniFile::Flush() {}
QByteArray TLargeIniFile::EncodedBytes() const { return {}; }
QString TLargeIniFile::DecodeBytes(const QByteArray &, TTextEncoding *) { return {}; }
void TLargeIniFile::WriteFile(const QByteArray &) {}

} // namespace zp
