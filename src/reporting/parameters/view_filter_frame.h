#pragma once

#include "platform/table/table_view.h"
#include "reporting/parameters/view_filter.h"
#include "ui/controls/controls.h"

namespace tavelmor {

/// Lets the user restrict and sort the rows of a table without SQL, a line of a grid for each comparison:
///
///     VkTavfis.Activate(FieldsOf("TAVFIS", {"FISNO", "TARIH"}, {530, 531}, "F"));
///     where.Add(VkTavfis.Filter().SQLTxt());
class TViewKisit : public TFrame {
public:
    TViewKisit();

    /// Starts with no restriction on these fields, which are offered in the order of their captions.
    void Activate(QList<ReportField> fields);
    void DeActivate();
    bool Activated() const;
    const ViewFilter& Filter() const;
    /// Ignored until activated.
    void SetFullData(const QString& text);
    /// With `FilterOperator::None` the line only names its field.
    void AddFilter(const QString& field, FilterOperator comparison, const QString& value1 = {},
                   const QString& value2 = {});
    /// Hiding one page shows the other.
    void SetShowWhereTab(bool show);
    void SetShowOrderTab(bool show);

    QString Text() const override;
    bool HasValue() const override;
    QString SaveState() const override;
    void RestoreState(const QString& state) override;

    /// The first line on each of these columns keeps its field and its place.
    QStringList FixFldList;
    /// The user has changed something since the last load.
    bool DataChanged = false;
    Event<> OnChangeData;
    /// Takes the place of the lookup of a field's values: the field, and the value to change.
    Event<const ReportField&, QString&> OnNeedGuide;

private:
    void SetUpColumns();
    void ShowLines(int current = 0);
    void ShowText();
    void LineChanged(int column, int line);
    void OrderChanged();
    void Changed(int current);
    bool TakesInput(int column, int line) const;
    bool IsLocked(int line) const;
    void GridKeyDown(KeyStroke& key);
    void InsertLine(int before);
    void RemoveLine();
    void ClearLine();
    void MoveRow(int step);
    /// Whether the current line of the visible page can move by that step.
    bool CanMove(int step) const;
    void UpdateMoveStates();
    void LookUp(int column, int line);

    ViewFilter filter_;
    TPageControl& PC = Add<TPageControl>("PC");
    TTabSheet& TS_Where = Add<TTabSheet>("TS_Where", "Kısıt");
    TTabSheet& TS_Order = Add<TTabSheet>("TS_Order", "Sıralama");
    TableView& ncGrid = Add<TableView>("ncGrid");
    TableView& ncOrder = Add<TableView>("ncOrder");
    TPanel& PAN_SQL = Add<TPanel>("PAN_SQL");
    TLabel& LBL_SQL = Add<TLabel>("LBL_SQL");
    TKovSpeedButton& BTN_MoveUp = Add<TKovSpeedButton>("BTN_MoveUp", "Yukarı Kaydır", QString("go-up"));
    TKovSpeedButton& BTN_MoveDown = Add<TKovSpeedButton>("BTN_MoveDown", "Aşağı Kaydır", QString("go-down"));
    TPopupMenu& Popup = Add<TPopupMenu>("Popup");
};

} // namespace tavelmor
