/*
 * Shows the serial numbers of recipes in a modal window with two tables, the records above and the
 * lines of the focused one below. The constructor gathers the records, builds the two sources over
 * them and hands these to the tables. From then on, each focus change points the lower source at
 * another record and reloads its table.
 */
#include "ledger/vuk431/e_record_serial_form.h"

#include "ledger/vuk431/e_record_director.h"
#include "ledger/vuk431/e_record_grid_sources.h"
#include "platform/table/table_view.h"
#include "ui/controls/buttons.h"
#include "ui/forms/kov_form.h"

namespace tavelmor {
namespace {

class TFrmVUK431Seri : public TKovForm {
public:
    TFrmVUK431Seri(const ProgramContext& context, const TVUK431FilterData& filter) : TKovForm(context)
    {
        SetCaption("Üretim Seri Bilgileri");
        const EKayitKind& kind = KindOf(vuk431detUretimReceteSeri);
        cxTableViewUretimRecSeriMas.SetColumns(EKayitGridColumns(kind.family, false, kind));
        cxTableViewUretimRecSeriTra.SetColumns(EKayitGridColumns(kind.family, true, kind));
        Form{Grow{Splitter{Qt::Vertical, cxTableViewUretimRecSeriMas, cxTableViewUretimRecSeriTra}}, Buttons{btnOk}}
            .AttachTo(*this);
        SetDesignedSize(90, 25);

        // Gathered here, in the window's own thread.
        ProcessKind(filter, vuk431detUretimReceteSeri, records_);
        auto master = std::make_unique<EKayitMasterSource>(records_.pools[vuk431detUretimReceteSeri], kind.family);
        // Built while master still points to the source; handing over the pointer later does not
        // move the object itself.
        auto lines = std::make_unique<EKayitDetailSource>(*master);
        // Kept before the pointer is moved into the table, since ShowLines needs the source
        // afterwards.
        lines_ = lines.get();
        cxTableViewUretimRecSeriMas.SetSource(std::move(master));
        cxTableViewUretimRecSeriTra.SetSource(std::move(lines));
        cxTableViewUretimRecSeriMas.OnFocusRowChanged += [this](int, int record) { ShowLines(record); };
        if (cxTableViewUretimRecSeriMas.RecordCount() > 0) {
            cxTableViewUretimRecSeriMas.SetCurrentRecord(0);
            // Called directly, so the first record's lines appear whether or not setting the
            // current record raises the focus event.
            ShowLines(0);
        }
        // Comes after the first lines are loaded, so that they can count for the widths; later
        // focus changes do not fit the columns again.
        cxTableViewUretimRecSeriMas.ApplyBestFit();
        cxTableViewUretimRecSeriTra.ApplyBestFit();
        btnOk.OnClick += [this] { Close(ModalResult::Ok); };
    }

private:
    void ShowLines(int record)
    {
        // The index must change before the reload, or the table would read the previous record's
        // lines again.
        lines_->SetMasterRecordIndex(record);
        cxTableViewUretimRecSeriTra.Reload();
    }

    EKayitSet records_;
    EKayitDetailSource* lines_ = nullptr;
    TableView& cxTableViewUretimRecSeriMas = Add<TableView>("cxTableViewUretimRecSeriMas");
    TableView& cxTableViewUretimRecSeriTra = Add<TableView>("cxTableViewUretimRecSeriTra");
    TKovBitButton& btnOk = Add<TKovBitButton>("btnOk", "Tamam", nbtnOk);
};

} // namespace

void ShowVUK431Seri(const ProgramContext& owner, const TVUK431FilterData& filter)
{
    TFrmVUK431Seri form(owner, filter);
    form.ShowModal();
}

} // namespace tavelmor
