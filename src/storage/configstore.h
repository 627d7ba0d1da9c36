#pragma once
// The sectioned text store behind every layout, scratch and clipboard file.
//
// The store is an ordered list of lines: views into the text they were cut
// from, or into the text a write gave them, so loading a file copies no line.
// Reads and writes find their section
// header and their key the way a plain line walk would (first match in file
// order, keys matched as a case-insensitive "Ident=" prefix, a read ends at the
// next "[" line, a write at the first empty line), but through an index so a
// large layout is not walked once per key.
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVarLengthArray>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace zp {

// How a store's file is encoded on disk. A file is written back in the
// encoding it was read in, with that encoding's byte-order mark.
enum class TTextEncoding { teAnsi, teUtf8, teUtf16LE, teUtf16BE };

// ---- Conversions shared by every reader of layout values -------------------

// Signed decimal, or hexadecimal after "$" (an optional sign first, leading
// blanks allowed). Fails on anything else and on values outside 32 bits; "$"
// values up to $FFFFFFFF wrap to negative numbers as a 32-bit word does.
bool TryStrToInt(QStringView text, int &value);
int StrToIntDef(QStringView text, int Default);
// Field index of a split value as an integer (blanks around it allowed); value
// is left alone when the field is missing or not a number.
bool TryFieldToInt(const QStringList &fields, int index, int &value);
// Splits at Separator; runs of separators count as one and empty fields
// (also at either end) are dropped.
QStringList SplitFields(QStringView text, QChar Separator = QLatin1Char(','));
// The same fields as views into text (no copies), for the hot readers.
using TFieldViews = QVarLengthArray<QStringView, 16>;
void SplitFieldViews(QStringView text, QChar Separator, TFieldViews &fields);
// "$" and eight upper-case hexadecimal digits, e.g. $00FFFFFF.
QString HexWord(std::uint32_t value);

// Builds a value piece by piece for writers of many values, without a
// QString's cost on every piece. The text lives inside the builder (on the
// heap only when long), so a view of it stays valid until the next change.
class TValueBuilder {
public:
    TValueBuilder() = default;
    TValueBuilder(const TValueBuilder &) = delete;
    TValueBuilder &operator=(const TValueBuilder &) = delete;

    TValueBuilder &add(QChar c)
    {
        room(1);
        fData[fSize++] = c.unicode();
        return *this;
    }
    TValueBuilder &add(QStringView s)
    {
        room(s.size());
        const char16_t *p = s.utf16();
        for (qsizetype i = 0; i < s.size(); ++i) fData[fSize + i] = p[i];
        fSize += s.size();
        return *this;
    }
    // At least width digits, zeros in front.
    TValueBuilder &addDecimal(int value, int width = 1)
    {
        if (unsigned(value) < 10 && width <= 1) return add(QChar(char16_t(u'0' + value)));
        return addNumber(value, width);
    }
    TValueBuilder &addHexWord(std::uint32_t value); // as HexWord
    void truncate(qsizetype size) { fSize = std::clamp<qsizetype>(size, 0, fSize); }
    qsizetype size() const { return fSize; }
    QStringView view() const { return QStringView(fData, fSize); }
    QString text() const { return view().toString(); }

private:
    void room(qsizetype n)
    {
        if (fSize + n > fCapacity) grow(fSize + n);
    }
    void grow(qsizetype need);
    TValueBuilder &addNumber(int value, int width);

    char16_t fInline[160];
    char16_t *fData = fInline;
    qsizetype fSize = 0;
    qsizetype fCapacity = 160;
    std::unique_ptr<char16_t[]> fHeap;
};
// The value rule of ReadString: a value that begins with a double quote but
// does not end with one is trimmed; then one that begins and ends with a
// double quote loses both.
QString UnquoteValue(QStringView value);
// The same value as a view into value.
QStringView UnquotedView(QStringView value);
// ASCII-only upper case, as keys and headers are compared.
QString AsciiUpper(QStringView text);

// ---- TIniList: the line list with the section named on every call ----------

class TIniList {
public:
    TIniList();
    virtual ~TIniList();
    TIniList(const TIniList &) = delete;
    TIniList &operator=(const TIniList &) = delete;

    QString ReadString(const QString &Section, const QString &Ident, const QString &Default) const;
    int ReadInteger(const QString &Section, const QString &Ident, int Default) const;
    bool ReadBoolean(const QString &Section, const QString &Ident, bool Default) const;
    void WriteString(const QString &Section, const QString &Ident, const QString &Value);
    void WriteInteger(const QString &Section, const QString &Ident, int Value);
    void WriteBoolean(const QString &Section, const QString &Ident, bool Value);
    // WriteString with the key and value as views, for writers of many keys.
    void WriteStringView(const QString &Section, QStringView Ident, QStringView Value);

    // True once anything was written; never cleared.
    bool Changed() const { return FChanged; }

    // The lines, read-only (change them through the operations above). The
    // list is made on the first call after a change; Line() costs nothing.
    const QStringList &Lines() const;
    int LineCount() const { return static_cast<int>(fLines.size()); }
    QStringView Line(int index) const { return fLines[std::size_t(index)]; }
    // Replaces every line with the lines of text (CR LF, a lone CR and a lone
    // LF each end a line; a final line break gives no extra line). Does not
    // set Changed.
    void SetText(const QString &text);
    // Every line followed by CR LF.
    QString Text() const;
    // Removes every line; does not set Changed.
    void Clear();

    // Index of the line "[Section]" (whole line, case-insensitive), -1 if none.
    int FindSectionHeader(const QString &Section) const;

    // Splits text into lines as SetText does.
    static QStringList SplitLines(QStringView text);
    static void SplitLineViews(QStringView text, TFieldViews &lines);

protected:

    // Read walk: first line after Header (the next "[" line included, then
    // stop) that begins with Ident + "=", case-insensitively; -1 if none.
    int FindKeyLine(int Header, const QString &Ident) const;
    // True when a line of the section (up to, not including, the next "["
    // line) has exactly Ident before its first "=" (case-insensitive).
    bool SectionHasKey(int Header, const QString &Ident) const;
    // Index of the first line after Header that begins with "[", or LineCount().
    int SectionEnd(int Header) const;
    // Appends to list the text before the first "=" of each line in
    // [first, end) (an empty string for a line without one).
    void AppendLineKeys(int first, int end, QStringList &list) const;

    // text must be the store's own (see OwnLine).
    void ReplaceLine(int index, QStringView text);
    void InsertLine(int index, QStringView text);
    // parts joined into one line kept by the store; a NUL ends the line and
    // CR and LF become blanks, so a line never holds a line break (which
    // would split it in two when read back, and could forge a header).
    // plain, when given, tells whether the parts went in unchanged.
    QStringView OwnLine(std::initializer_list<QStringView> parts, bool *plain = nullptr);
    // Ident "=" Value as OwnLine makes it.
    QStringView OwnKeyLine(QStringView Ident, QStringView Value, bool &plain);
    void RemoveLeadingEmptyLines();
    void InvalidateIndex();
    // Lines beginning with "[", ascending.
    const std::vector<int> &BracketLines() const;

    // The lines become text cut as SetText does, or at the given (start,
    // length) places of text when its line ends were found elsewhere.
    void AdoptText(QString text);
    void AdoptText(QString text, const std::vector<std::pair<qsizetype, qsizetype>> &places);
    // text is bytes decoded one unit per byte: its lines are cut where the
    // bytes' line ends are.
    void AdoptText(QString text, QByteArrayView bytes);
    // lines are views into text, already cut.
    void AdoptLines(QString text, std::vector<QStringView> lines);

    bool FChanged = false;
    bool fUnsaved = false; // written since the lines were last put on disk
    std::vector<QStringView> fLines;

private:
    struct TIndex;
    struct TAppend;
    TIndex &Index() const;
    TIndex &BuildIndex() const;
    // A write that adds to the last section of a store filled from empty
    // (how a layout is saved); false when it has to take the general way.
    // plain: the line is Ident, "=" and the value unchanged.
    bool AppendWrite(const QString &Section, QStringView Ident, QStringView line, bool plain);
    void AppendLine(QStringView text);
    int WriteWalkEnd(int Header) const;
    void LinesChanged();
    void DropUnusedTexts();
    char16_t *LineRoom(qsizetype n);
    void NewBlock(qsizetype n);
    QStringView KeepLine(qsizetype len);

    QString fBase; // the text the lines were cut from
    // Lines written since, packed in large blocks.
    std::vector<std::unique_ptr<char16_t[]>> fBlocks;
    char16_t *fBlockFree = nullptr;
    qsizetype fBlockLeft = 0;
    qsizetype fOwnedChars = 0;
    qsizetype fDeadChars = 0;    // of owned texts no line refers to any more
    mutable QStringList fLinesCopy;
    mutable bool fLinesCopyValid = false;
    mutable std::unique_ptr<TIndex> fIndex;
    // While a store is filled from empty, each write adding a key to its last
    // section or a new section, the index is not kept: the sections' headers
    // and the last section's keys answer those writes. Anything else ends it.
    mutable std::unique_ptr<TAppend> fAppend;
};

// ---- TLargeIniFile: a store over a file with a current section -------------

class TLargeIniFile : public TIniList {
public:
    // Loads FileName when it exists; a file that is missing or cannot be read
    // gives an empty store, silently (callers check for the file first). An empty FileName makes an in-memory
    // store that never writes. Initype is accepted and ignored.
    // Throws EUserError when a line of the file is longer than kMaxLineChars.
    explicit TLargeIniFile(const QString &FileName, int Initype = 1);
    static constexpr qsizetype kMaxLineChars = qsizetype(1) << 20;
    // A store over FileName that does not read the existing file: used to
    // save a whole layout, which then replaces the old file atomically.
    static std::unique_ptr<TLargeIniFile> CreateFresh(const QString &FileName);
    // Never writes: a store that was written to is saved by Flush(), which
    // can report a failure; what was not flushed is dropped.
    ~TLargeIniFile() override;

    const QString &Filename() const { return FFilename; }
    const QString &CurSubKey() const { return FSection; }
    void SetCurSubKey(const QString &Section) { FSection = Section; }

    using TIniList::ReadBoolean;
    using TIniList::ReadInteger;
    using TIniList::ReadString;
    using TIniList::WriteBoolean;
    using TIniList::WriteInteger;
    using TIniList::WriteString;
    using TIniList::WriteStringView;
    QString ReadString(const QString &Ident, const QString &Default) const;
    int ReadInteger(const QString &Ident, int Default) const;
    bool ReadBoolean(const QString &Ident, bool Default) const;
    void WriteString(const QString &Ident, const QString &Value);
    void WriteInteger(const QString &Ident, int Value);
    void WriteBoolean(const QString &Ident, bool Value);
    void WriteStringView(QStringView Ident, QStringView Value);

    // With no current section: the section names in file order. Otherwise the
    // text before the first "=" of every line of the current section.
    void GetSubKeys(QStringList &list) const;
    QStringList GetSubKeys() const;
    // True when GetSubKeys would list Ident (compared case-insensitively).
    bool HasKey(const QString &Ident) const;

    // Cursor operations for numbered items, in file order.
    bool FindPartialName(const QString &Ident);
    int GetNextItem(const QString &BaseName, QString &FontStr, QString &EffectsStr, QString &TextStr);
    // The same item as views into the store's lines (valid until it is next
    // changed): the Font and Effects values (empty when missing) and the
    // value of each text line, without joining them.
    struct TItemViews {
        QStringView Font, Effects;
        QVarLengthArray<QStringView, 8> Text;
        // The text as GetNextItem gives it: the lines joined by CR LF.
        QString JoinedText() const;
    };
    int GetNextItem(const QString &BaseName, TItemViews &item);
    int GetNextString(const QString &BaseName, QString &dataStr);
    // The same value as a view into the store's line (valid until it is next changed).
    int GetNextString(const QString &BaseName, QStringView &dataStr);
    int CurrentPosition() const { return fCurrentPosition; }
    // Called after a list was read with GetNextItem or GetNextString: when a
    // later line of the current section still begins with BaseName, the list
    // ended early at the cursor's line, and that line is noted as a problem.
    void CheckListEnd(const QString &BaseName);

    // What readers had to skip or change, noted under the current section;
    // whoever loads the layout reports them.
    struct TReadProblem {
        QString Section;
        QString Message;
    };
    void NoteReadProblem(const QString &Message);
    // A list read from the current section had an item numbered first (and
    // perhaps more) past its capacity places; those items were not loaded.
    void NoteListBeyondCapacity(const QString &BaseName, int first, int capacity);
    // The problems noted so far, in order; the store forgets them.
    std::vector<TReadProblem> TakeReadProblems();

    // Writes every line as it stands (leading empty lines kept). Throws
    // EUserError naming the file when it cannot be written; the old file is
    // then untouched.
    void SaveNow();
    // If anything was written, removes the empty lines at the start and
    // writes the file. Throws EUserError naming the file.
    void Flush();

    TTextEncoding Encoding() const { return fEncoding; }
    void SetEncoding(TTextEncoding e) { fEncoding = e; }
    // True when the last write had to replace characters that the ANSI code
    // page cannot hold (they are written as 0x1A).
    bool LastWriteLostCharacters() const { return fLostCharacters; }

    // The bytes the file would hold: every line followed by CR LF, encoded.
    QByteArray EncodedBytes() const;
    // Replaces the lines with the lines of file bytes, decoded by their
    // byte-order mark (ANSI without one), and takes that encoding.
    void LoadBytes(const QByteArray &bytes);
    void CheckLineLengths(QByteArrayView bytes) const;
    // Decodes file bytes by their byte-order mark (ANSI without one).
    static QString DecodeBytes(const QByteArray &bytes, TTextEncoding *encoding = nullptr);

private:
    struct TFresh {};
    TLargeIniFile(const QString &FileName, TFresh);
    void WriteFile(const QByteArray &bytes);

    QString FFilename;
    QString FSection;
    int fCurrentPosition = 0;
    TTextEncoding fEncoding = TTextEncoding::teAnsi;
    mutable bool fLostCharacters = false;
    std::vector<TReadProblem> fReadProblems;
};

} // namespace zp
