// Puts a voucher's lines into another order.

#include "core/db/sql.h"
#include "ledger/vouchers/voucher_guards.h"
#include "ledger/vouchers/voucher_tools.h"
#include "platform/message_box.h"
#include "platform/table/list_source.h"
#include "platform/table/table_view.h"
#include "platform/widgets/guarded.h"
#include "ui/controls/buttons.h"
#include "ui/forms/kov_form.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMouseEvent>

namespace tavelmor {

namespace {

constexpr Message kSaveOrder{5013};

// Sira keeps the number the line has in the database. Moving a line changes its place in the list
// and leaves Sira alone, so the sequence of Sira values is the new order.
struct TYevSiralamaData {
    int Sira;
    QString HesapKodu;
    QString HesapAdi;
    QString Aciklama;
    QString BorcAlacak;
    Decimal Tutar;
    int DovTip;
    Decimal DovTutar;
    QString ReferansKodu;
    QString ProjeKodu;
};

// Sorted by SIRA, so a dialog without a start order opens with the lines in their stored order.
QList<TYevSiralamaData> ReadLines(const VoucherKey& key)
{
    QList<TYevSiralamaData> lines;
    for (const DbRow& row :
         Select(QString("SELECT * FROM TAVFISEKR") + kWhereLines + "ORDER BY SIRA", key.ToParams())) {
        const TavFis_rec line = TavFis_rec::Of(row);
        lines += {line.SIRA,
                  line.HES_KOD,
                  row["CLC_ACCOUNTNAME"].AsString(),
                  line.ACIKLAMA,
                  line.BA == Side::Debit ? "Borç" : "Alacak",
                  line.TUTAR,
                  line.DOVIZTIP,
                  line.DOVIZTUT,
                  line.REF_KOD,
                  line.PROJE_KODU};
    }
    return lines;
}

// Works on its own copy of the lines and writes nothing to the database. The result is the modal
// result together with Order(), which the caller reads after the window has closed.
class TFrmSatirSirala : public TKovForm {
public:
    TFrmSatirSirala(const ProgramContext& context, const VoucherKey& key, const QList<int>& start)
        : TKovForm(context), KalemList(ReadLines(key))
    {
        // Comes before BindList, so that the grid is bound to lines already in the start order.
        StartFrom(start);
        SetCaption("Yevmiye Satır Sıralama");
        SetDesignedSize(130, 22);
        Form{cxGridKalem, Row{btnUp, btnDown, Stretch{}, btnKaydet, btnIptal}}.AttachTo(*this);
        using Line = TYevSiralamaData;
        BindList(cxGridKalem, KalemList,
                 {{&Line::Sira, {"Sira", "Sıra"}},
                  {&Line::HesapKodu, {"HesapKodu", "Hesap Kodu"}},
                  {&Line::HesapAdi, {"HesapAdi", "Hesap Adı"}},
                  {&Line::Aciklama, {"Aciklama", "Açıklama"}},
                  {&Line::BorcAlacak, {"BorcAlacak", "Borç/Alacak"}},
                  {&Line::Tutar, {"Tutar", "Tutar", ndstTutar}},
                  {&Line::DovTip, {"DovTip", "Döviz Tipi"}},
                  {&Line::DovTutar, {"DovTutar", "Döviz Tutar", ndstDovTutar}},
                  {&Line::ReferansKodu, {"ReferansKodu", "Referans Kodu"}},
                  {&Line::ProjeKodu, {"ProjeKodu", "Proje Kodu"}}});
        cxGridKalem.SetMultiSelect(true);
        // A record number of the grid is used as an index into KalemList by RecordAt, Step and
        // MoveRows. Sorting or filtering in the grid would break that match, so both are off for
        // each column.
        for (int index = 0; index < cxGridKalem.ColumnCount(); ++index) {
            auto column = cxGridKalem.ChangeColumn(index);
            column->Sortable = column->Filterable = false;
        }
        // Qt delivers the mouse events of a scroll area to its viewport, so the filter has to sit
        // there and not on the table view itself.
        cells_ = cxGridKalem.findChild<QAbstractScrollArea*>({}, Qt::FindDirectChildrenOnly)->viewport();
        cells_->installEventFilter(this);
        btnUp.OnClick += [this] { Step(-1); };
        btnDown.OnClick += [this] { Step(+1); };
        btnKaydet.OnClick += [this] {
            // With nothing changed the click does nothing and the window stays open. After a
            // change, refusing the question closes the window too, with Cancel, and the new order
            // is dropped.
            if (isChanged)
                Close(Ask(kSaveOrder) ? ModalResult::Ok : ModalResult::Cancel);
        };
        btnIptal.OnClick += [this] { Close(); };
    }

    QList<int> Order() const
    {
        QList<int> numbers;
        for (const TYevSiralamaData& line : KalemList)
            numbers += line.Sira;
        return numbers;
    }

protected:
    /// Drags the selected rows. The view sees no move meanwhile, which it would take for a wider selection.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto* mouse = watched == cells_ ? dynamic_cast<QMouseEvent*>(event) : nullptr;
        if (!mouse)
            return TKovForm::eventFilter(watched, event);
        // RecordAt compares with CellRect of the table view, so the point is mapped from the
        // viewport to the table view first.
        const QPoint point = cells_->mapTo(&cxGridKalem, mouse->pos());
        if (event->type() == QEvent::MouseButtonPress) {
            OldPoint = point;
            // Taken before the view handles the press, which may reduce the selection to the row
            // under the mouse. A press on a row outside the selection drags that row alone. A
            // press beside the rows stores -1, but no drag starts from there, as the move branch
            // asks for a record at OldPoint.
            Selection = cxGridKalem.SelectedRecords();
            if (std::ranges::count(Selection, RecordAt(point)) == 0)
                Selection = {RecordAt(point)};
        } else if (event->type() == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton)) {
            // A small tremble of the hand stays a click: the drag begins only beyond Qt's drag
            // distance. Once begun it lasts until a button is released, even if the mouse returns
            // to where it started.
            if (RecordAt(OldPoint) >= 0 && (point - OldPoint).manhattanLength() > QApplication::startDragDistance()) {
                dragging_ = true;
                cells_->setCursor(Qt::DragMoveCursor);
            }
            // std::exchange clears the flag while testing it, so the drag is over before MoveRows
            // runs, whatever happens there.
            return true;
        } else if (event->type() == QEvent::MouseButtonRelease && std::exchange(dragging_, false)) {
            cells_->unsetCursor();
            // Letting go beside the rows, or on the row where the drag began, leaves the order as
            // it was.
            if (const int target = RecordAt(point); target >= 0 && target != RecordAt(OldPoint))
                Guarded([&] { MoveRows(Selection, target); });
            return true;
        }
        return false;
    }

private:
    void StartFrom(const QList<int>& start)
    {
        QList<int> present = Order();
        QList<int> chosen = start;
        std::ranges::sort(present);
        std::ranges::sort(chosen);
        if (start.isEmpty() || chosen != present || start == Order())
            return;
        std::ranges::sort(KalemList, {}, [&start](const TYevSiralamaData& line) { return start.indexOf(line.Sira); });
        isChanged = true;
    }

    // Only the height of the point matters, so a whole row answers for its first cell. The search
    // begins at the topmost visible record; -1 means that no row lies there.
    int RecordAt(QPoint point) const
    {
        for (int record = std::max(0, cxGridKalem.TopRecordIndex()); record < KalemList.size(); ++record) {
            const QRect cell = cxGridKalem.CellRect(0, record);
            if (point.y() >= cell.top() && point.y() <= cell.bottom())
                return record;
        }
        return -1;
    }

    // Moves the current row alone, even when several are selected. At either end of the list
    // nothing happens.
    void Step(int direction)
    {
        const int row = cxGridKalem.CurrentRecord();
        if (row >= 0 && row + direction >= 0 && row + direction < KalemList.size())
            MoveRows({row}, row + direction);
    }

    void MoveRows(const std::vector<int>& rows, int target)
    {
        const QList<int> before = Order();
        for (auto row = rows.rbegin(); row != rows.rend(); ++row)
            KalemList.move(Order().indexOf(before[*row]), target);
        isChanged = true;
        cxGridKalem.Reload();
        // The row moved last stands at the target and becomes current, so repeated clicks on btnUp
        // or btnDown carry the same line along.
        cxGridKalem.SetCurrentRecord(target);
    }

    QList<TYevSiralamaData> KalemList;
    TableView& cxGridKalem = Add<TableView>("cxGridKalem");
    TButton& btnUp = Add<TButton>("btnUp", "Yukarı Taşı", nbtnUp);
    TButton& btnDown = Add<TButton>("btnDown", "Aşağı Taşı", nbtnDown);
    TButton& btnKaydet = Add<TButton>("btnKaydet", "Kaydet", nbtnSaveRap);
    TButton& btnIptal = Add<TButton>("btnIptal", "İptal", nbtnCancel);

    QWidget* cells_ = nullptr;
    // Where the last press was, in coordinates of cxGridKalem.
    QPoint OldPoint;
    std::vector<int> Selection;
    bool dragging_ = false;
    // Set by StartFrom and MoveRows and not cleared again: moving a line away and back still
    // counts as a change.
    bool isChanged = false;
};

} // namespace

// Gives nothing unless the user saved a changed order. The numbers are the stored SIRA values in
// their new sequence, and storing them is left to the caller.
std::optional<QList<int>> AskLineOrder(TBasisKovForm& owner, const VoucherKey& key, const QList<int>& start)
{
    TFrmSatirSirala dialog(owner.OwnedContext(), key, start);
    if (dialog.ShowModal() != ModalResult::Ok)
        return std::nullopt;
    return dialog.Order();
}

} // namespace tavelmor
