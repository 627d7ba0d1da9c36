#pragma once
// The match conditions of a generic message item: tri-state boxes for bits
// of the car's flags word (checked = must be 1, unchecked = must be 0,
// grayed = any), the floor and message words as three characters ("*" = any
// character) plus a number for their top byte (-1 = any), and the secondary
// input number.
#include <QWidget>

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace zp {

class TDispDataItem;

class TGenericConditionPanel : public QWidget {
    Q_OBJECT
public:
    struct TFlagBox {
        const char *caption;
        std::uint32_t bit;
    };
    static constexpr int FlagBoxCount = 9;
    static const std::array<TFlagBox, FlagBoxCount> FlagBoxes;

    explicit TGenericConditionPanel(QWidget *parent = nullptr);

    // The floor box's list: "***" and then these designations.
    void SetFloorList(const QStringList &floors);
    // The controls from the item's conditions; none = any everywhere.
    void ShowItem(const TDispDataItem *item);
    // The item's FlagsR, FloorR, MessR and secondary number from the
    // controls; its ExtraFlags and secondary rate become 0.
    void StoreItem(TDispDataItem &item) const;

    QCheckBox *FlagBox(int i) const { return fFlagBoxes[i]; }
    QComboBox *FloorCombo() const { return fFloor; }
    QSpinBox *FloorNumber() const { return fFloorNum; }
    QComboBox *MessageCombo() const { return fMessage; }
    QSpinBox *MessageNumber() const { return fMessageNum; }
    QSpinBox *SecondaryNumber() const { return fSecondary; }

signals:
    void changed();

private:
    std::array<QCheckBox *, FlagBoxCount> fFlagBoxes{};
    QComboBox *fFloor = nullptr;
    QSpinBox *fFloorNum = nullptr;
    QComboBox *fMessage = nullptr;
    QSpinBox *fMessageNum = nullptr;
    QSpinBox *fSecondary = nullptr;
    // Flag bits no box edits, kept as they came.
    std::uint32_t fOtherMask = 0;
    std::uint32_t fOtherData = 0;
    bool fShowing = false;
};

} // namespace zp
