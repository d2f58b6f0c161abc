// The restrictions and grouping by which the VAT summary reads each source, kept for the business unit.

#include "core/db/sql.h"
#include "core/lib/lookup.h"
#include "core/lib/rights.h"
#include "core/session/session.h"
#include "ledger/vat/vat_source_pages.h"
#include "ledger/vat/vat_summary_parameters.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/message_box.h"
#include "platform/turkish_text.h"
#include "platform/widgets/pages.h"
#include "reporting/parameters/report_fields.h"
#include "reporting/parameters/view_filter_frame.h"
#include "ui/controls/controls.h"
#include "ui/controls/list_box.h"
#include "ui/forms/kov_form.h"

namespace tavelmor {
namespace {

namespace msg {
constexpr Message BilgilerKaydedildi{2109};
} // namespace msg

/// The columns that make a receipt; a stored grouping always keeps them.
const QStringList kFixedReceiptColumns{"SERI_NO", "DEKONT_NO"};

// Opening the window loads the stored row of each source into its pages, and any save writes all
// four sources back together. Nothing is written before a save, so closing the window earlier
// leaves the stored rows as they were.
class TKDVIcmalPrmForm : public TFormChild {
public:
    explicit TKDVIcmalPrmForm(const ProgramContext& context) : TFormChild(context), pages(*this)
    {
        SetCaption("KDV İcmali Parametreleri");
        SetDesignedSize(100, 34);
        Form{pages.Layout({})}.AttachTo(*this);
        for (TTabSheet* hidden :
             {&pages.tsFatura, &pages.tsTavelmor, &pages.tsGenel, &pages.tsKasaGrup, &pages.tsDekMatrah})
            hidden->SetVisible(false);
        // Each restriction reads its source's row anew and takes one text from it. A source
        // without a row loads an empty state.
        for (const VatSourcePages::Restriction& restriction : pages.Restrictions())
            VatSourcePages::Load(*restriction.frame, restriction.source,
                                 StateOf(ReadVatSourceParameters(restriction.source), restriction.kind));
        FillGrouping();

        // The five buttons do the same: whichever is pressed, every source is saved, not just the
        // one on its page.
        for (TKovBitButton* save :
             {&pages.btnKaydetFat, &pages.btnKaydetKasa, &pages.btnKaydetTav, &pages.btnKaydetDek, &pages.BitBtn1})
            save->OnClick += [this] { Save(); };
        // Unticks the receipt columns but passes over SERI_NO and DEKONT_NO, which keep the state
        // they have.
        pages.btnDekHicbiri.OnClick += [this] {
            TCheckListBox& list = pages.clsbDekGrup;
            for (int item = 0; item < list.Count(); ++item) {
                if (!kFixedReceiptColumns.contains(list.Item(item)))
                    list.SetChecked(item, false);
            }
        };
    }

protected:
    bool HasFormNavigator() const override { return false; }

private:
    using Kind = VatSourcePages::Kind;

    // Any kind other than Tutar and Matrah gets the general restriction.
    static QString StateOf(const std::optional<VatSourceParameters>& row, Kind kind)
    {
        if (!row)
            return {};
        return kind == Kind::Tutar ? row->tutar : kind == Kind::Matrah ? row->matrah : row->genel;
    }

    void FillGrouping()
    {
        TCheckListBox& list = pages.clsbDekGrup;
        list.Clear();
        const QList<ReportField> columns = VatSourceFields(kDekontKaynagi, {});
        // Names are put in capitals because the list is later searched for "SERI_NO", "DEKONT_NO"
        // and "FISNO" with comparisons that mind case.
        for (const ReportField& column : columns)
            list.AddItem(AsciiUpper(column.column));
        const std::optional<VatSourceParameters> stored = ReadVatSourceParameters(kDekontKaynagi);
        // Without a stored row the list starts with a default grouping: series, receipt number and
        // FISNO.
        if (!stored) {
            for (const QString& column : kFixedReceiptColumns + QStringList{"FISNO"})
                list.SetChecked(list.Items().indexOf(column), true);
            return;
        }
        // ReceiptGrouping adds the fixed columns when the text lacks them. A stored
        // "DEKOTRA.FISNO" therefore ticks FISNO, SERI_NO and DEKONT_NO.
        const QStringList chosen = ReceiptGrouping(stored->grup);
        for (int item = 0; item < list.Count(); ++item) {
            const QString column = list.Item(item);
            // The list holds bare names and the grouping holds qualified ones, so the table is put
            // in front before comparing: "FISNO" is looked up as "DEKOTRA.FISNO".
            if (!chosen.contains(kDekontKaynagi.table + '.' + column, Qt::CaseInsensitive))
                continue;
            list.SetChecked(item, true);
            // A disabled item cannot be unticked by hand, which keeps the fixed columns in the
            // grouping.
            if (kFixedReceiptColumns.contains(column))
                list.item(item)->setFlags(list.item(item)->flags() & ~Qt::ItemIsEnabled);
        }
    }

    static Variant NullWhenEmpty(const QString& text) { return text.isEmpty() ? Variant() : Variant(text); }

    // Writes one source's row. A null ofVat or ofBase means that the source has no such
    // restriction, and its column is stored as null.
    void SaveSource(const VatSourceTable& source, TViewKisit& general, TViewKisit* ofVat, TViewKisit* ofBase,
                    const QString& grouping)
    {
        const QString order = general.Filter().OrderTxt();
        const Params values{{"isletme", Session().Isletme_Kodu},
                            {"modul", QString(source.letter)},
                            {"genel", NullWhenEmpty(VatSourcePages::StateToSave(general, true))},
                            {"tutar", ofVat ? NullWhenEmpty(VatSourcePages::StateToSave(*ofVat, false)) : Variant()},
                            {"matrah", ofBase ? NullWhenEmpty(VatSourcePages::StateToSave(*ofBase, false)) : Variant()},
                            {"sira", NullWhenEmpty(order)},
                            {"grup", NullWhenEmpty(grouping)},
                            {"kullanici", Session().GetKullaniciAdi()},
                            {"tarih", Today()}};
        // ON CONFLICT needs a unique key over unit and source letter. A second save overwrites all
        // restriction texts, nulls included, but leaves KAYITYAPANKUL and KAYITTARIHI as first
        // written; the new user and date go to the DUZELTME columns. The casts give a type to
        // parameters that may be null.
        Execute(R"(INSERT INTO TBLKDVICMALPRM (ISLETME_KODU, MODULTIPI, GENELKISIT, KDVTUTARKISIT, KDVMATRAHKISIT,
                                              SIRA, GRUP, KAYITYAPANKUL, KAYITTARIHI)
                   VALUES (:isletme, :modul, CAST(:genel AS text), CAST(:tutar AS text), CAST(:matrah AS text),
                           CAST(:sira AS text), CAST(:grup AS text), :kullanici, :tarih)
                   ON CONFLICT (ISLETME_KODU, MODULTIPI) DO UPDATE
                   SET GENELKISIT = EXCLUDED.GENELKISIT, KDVTUTARKISIT = EXCLUDED.KDVTUTARKISIT,
                       KDVMATRAHKISIT = EXCLUDED.KDVMATRAHKISIT, SIRA = EXCLUDED.SIRA, GRUP = EXCLUDED.GRUP,
                       DUZELTMEYAPANKUL = EXCLUDED.KAYITYAPANKUL, DUZELTMETARIHI = EXCLUDED.KAYITTARIHI)",
                values);
    }

    void Save()
    {
        // The restrictions bind every user's summary of the unit: a first save adds them, a later one changes them.
        const bool stored =
            Exists("SELECT 1 FROM TBLKDVICMALPRM WHERE ISLETME_KODU = :isletme", {{"isletme", Session().Isletme_Kodu}});
        // The question is asked for the unit as a whole: a row of any one source already makes the
        // save a change, even if the other three are added by it. A refusal returns before
        // anything is written and leaves the window open.
        if (!HakVeTarihKilidiKontrol(-1, -1, stored ? Access::Change : Access::Add))
            return;
        // All four sources or none: a failed save is shown, and the window stays.
        Transaction transaction;
        // Invoices have neither a VAT nor a base restriction here, and their empty grouping is
        // stored as null.
        SaveSource(kFaturaKaynagi, pages.vkFatGenel, nullptr, nullptr, {});
        SaveSource(kKasaKaynagi, pages.vkKasaGenel, nullptr, nullptr,
                   VatSourcePages::Grouping(pages.clsbKasaGrup, kKasaKaynagi.table));
        SaveSource(kTavfisKaynagi, pages.vkTavGenel, &pages.vkTavTutar, &pages.vkTavMatrah,
                   VatSourcePages::Grouping(pages.clsbTavGrup, kTavfisKaynagi.table));
        SaveSource(kDekontKaynagi, pages.vkDekGenel, &pages.vkDekTutar, &pages.vkDekMatrah,
                   VatSourcePages::Grouping(pages.clsbDekGrup, kDekontKaynagi.table));
        // The message and the closing follow the commit, so the user is told of a save only once
        // it has been made.
        transaction.Commit();
        Tell(msg::BilgilerKaydedildi);
        Close();
    }

    VatSourcePages pages;
};
REGISTER_FORM(TKDVIcmalPrmForm);

} // namespace
} // namespace tavelmor
