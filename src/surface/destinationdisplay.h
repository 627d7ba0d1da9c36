#pragma once
// The destination display: a grid of cells, one per destination floor, for
// destination-dispatch signage. A status per floor, set by destination
// messages, becomes an ordered list of cells; as many as fit are drawn, the
// rest scroll (a single row or column) or page (a grid), and flashing
// destinations blink.
#include "storage/dispdataitem.h"
#include "storage/floornames.h"
#include "surface/basedisplay.h"

#include <QRect>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace zp {

class TDispDataList;

struct OrderAsc_Record {
    std::uint8_t Mode = 0;     // 0 none, 1 selected, 2 selected with text, 3 ... and flashing
    std::uint8_t Redirect = 0; // floor number whose item is shown, 0 for none
    QString Text;
};

using TDestFlags = std::uint8_t;
inline constexpr TDestFlags dfFixed = 1;    // every floor keeps its place, selected or not
inline constexpr TDestFlags dfVertical = 2; // a grid that does not fit becomes one column
inline constexpr TDestFlags dfReversed = 4; // rows top-down; a single row right to left

class TDestinationDisplay : public TBaseDisplay {
public:
    static constexpr int ListCapacity = 250;
    static constexpr int MaxFloor = 250;
    // Rows and columns the properties dialog offers: 1 to this.
    static constexpr int MaxGridSide = 32;

    TDestinationDisplay();
    ~TDestinationDisplay() override;

    QString ClassName() const override { return QStringLiteral("TDestinationDisplay"); }

    void HandleMessage(TLiveDataMessage &Message) override;
    void SetMagnifier(int Value) override;
    void LoadConfigData(TLargeIniFile &ConfigIni) override;
    void SaveConfigData(TLargeIniFile &ConfigIni) override;
    std::uint32_t OnTimer() override;
    TLiveDataType LiveDataNeeds() const override { return ldtDestination | ldtDestForced; }
    void Paint(QPainter &p) override;

    // ---- Settings (the properties dialog) ----
    int NumRows() const { return fNumRows; }
    int NumCols() const { return fNumCols; }
    int NumCells() const { return fNumCells; }
    TDestFlags DestFlags() const { return fDestFlags; }
    int ScrollDelay() const { return fScrollDelay; }
    int FlashRate() const { return fFlashRate; }
    int Offset() const { return fOffset; }
    // Grid and timings as the layout key gives them: rows or columns below 1
    // become 1, cells below 1 become rows x columns, and a grid that does
    // not hold that many cells becomes one column (dfVertical) or one row.
    // Rows, columns and such a single line hold at most MaxGridSide.
    // The destinations are cleared and the cells rebuilt.
    void SetDestInfo(int cells, TDestFlags flags, int scrollDelay, int offset, int rows, int cols, int flashRate);
    QString ValidFloors() const { return fFloorToNum.GetTransString(); }
    void SetValidFloors(const QString &text);

    const TDispDataList &SelectedList() const { return *fSDestList; }
    const TDispDataList &NotSelectedList() const { return *fNSDestList; }
    void SetSelectedList(const TDispDataList &Value);
    void SetNotSelectedList(const TDispDataList &Value);

    // ---- State ----
    const OrderAsc_Record &DestStatus(int floor) const;
    int MaxFloors() const { return fMaxFloors; }
    int UsedCells() const { return fUsedCells; }
    int CurrentStartCell() const { return fcurrentstartcell; }
    bool FlashOn() const { return fFlashOn; }
    bool ItemsToFlash() const { return fItemsToFlash; }
    // Cell i (1-based): the item it shows, or null for an empty cell.
    const TDispDataItem *Cell(int i) const;
    bool CellFlashes(int i) const;

    // ---- Where cells go ----
    // Positions shown at a time (the grid's cells).
    int PositionCount() const;
    // The cell drawn at a position (0-based, in filling order), 0 for none.
    int CellAtPosition(int position) const;
    // A position's rectangle in element coordinates.
    QRect PositionRect(int position) const;

    void ClearCells();
    void BuildCells();

private:
    class TCellPicture;

    // Bounds rows, columns and cells to MaxGridSide; true when any changed.
    static bool boundGrid(int &cells, int &rows, int &cols);
    void byFloorText(int code, QString text);
    void byIndex(int code, QString text, int index);
    void raiseMaxFloors(int floor);
    void drawCell(QPainter &p, const TDispDataItem &cell, bool flashes, const QRect &rect);

    std::unique_ptr<TDispDataList> fSDestList;
    std::unique_ptr<TDispDataList> fNSDestList;
    TAsciiToScan fFloorToNum;
    std::array<OrderAsc_Record, MaxFloor + 1> fDestStatus;
    std::array<int, 252> fOrderConvert{};
    std::vector<std::optional<TDispDataItem>> fCellsData; // cell i at [i - 1]
    int fUsedCells = 0;
    int fMaxFloors = MaxFloor;
    int fNumRows = 3;
    int fNumCols = 1;
    int fNumCells = 3;
    TDestFlags fDestFlags = dfFixed | dfVertical;
    int fScrollDelay = 40;
    int fFlashRate = 7;
    int fOffset = 0;
    int fcurrentstartcell = 1;
    int fLocalTimerCount = 40;
    int fLocalFlashTimer = 0;
    bool fFlashOn = true;
    bool fItemsToFlash = false;
    // Pictures of cells whose text is a picture reference, by text.
    std::map<QString, std::unique_ptr<TCellPicture>> fCellPictures;
};

} // namespace zp
