// The restrictions and grouping by which the VAT summary reads each source, kept for the business unit.

#include "core/db/sql.h"
#include "core/lib/lookup.h"
#include "core/session/session.h"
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
constexpr Message DegerRehberi{2066, 5};
} // namespace msg

/// The columns that make a receipt; a stored grouping always keeps them.
const QStringList kFixedReceiptColumns{"SERI_NO", "DEKONT_NO"};

class TKDVIcmalPrmForm : public TFormChild {
public:
    explicit TKDVIcmalPrmForm(const ProgramContext& context) : TFormChild(context)
    {
        SetCaption("KDV İcmali Parametreleri");
        SetDesignedSize(100, 34);
        LayOut();
        for (TTabSheet* hidden : {&tsFatura, &tsTavelmor, &tsGenel, &tsKasaGrup, &tsDekMatrah})
            hidden->SetVisible(false);
        for (TViewKisit* frame : {&vkTavTutar, &vkTavMatrah, &vkDekTutar, &vkDekMatrah})
            frame->SetShowOrderTab(false);
        for (const Restriction& restriction : Restrictions())
            Load(restriction);
        FillGrouping();

        for (TKovBitButton* save : {&btnKaydetFat, &btnKaydetKasa, &btnKaydetTav, &btnKaydetDek, &BitBtn1})
            save->OnClick += [this] { Save(); };
        btnKasaHepsi.OnClick += [this] { clsbKasaGrup.CheckAll(true); };
        btnKasaHicbiri.OnClick += [this] { clsbKasaGrup.CheckAll(false); };
        btnTavHepsi.OnClick += [this] { clsbTavGrup.CheckAll(true); };
        btnTavHicbiri.OnClick += [this] { clsbTavGrup.CheckAll(false); };
        btnDekHepsi.OnClick += [this] { clsbDekGrup.CheckAll(true); };
        btnDekHicbiri.OnClick += [this] {
            for (int item = 0; item < clsbDekGrup.Count(); ++item) {
                if (!kFixedReceiptColumns.contains(clsbDekGrup.Item(item)))
                    clsbDekGrup.SetChecked(item, false);
            }
        };
        for (const auto& [frame, source] : {std::pair{&vkFatGenel, kFaturaKaynagi},
                                            {&vkKasaGenel, kKasaKaynagi},
                                            {&vkTavGenel, kTavfisKaynagi},
                                            {&vkTavTutar, kTavfisKaynagi},
                                            {&vkTavMatrah, kTavfisKaynagi},
                                            {&vkDekGenel, kDekontKaynagi},
                                            {&vkDekTutar, kDekontKaynagi},
                                            {&vkDekMatrah, kDekontKaynagi}}) {
            frame->OnNeedGuide += [](const ReportField& field, QString& value) {
                LookupRequest lookup = ValueLookup(field);
                lookup.Title = msg::DegerRehberi;
                if (const QString chosen = RehberCagir(lookup); !chosen.isEmpty())
                    value = chosen.section(u';', 0, 0);
            };
        }
    }

protected:
    bool HasFormNavigator() const override { return false; }

private:
    enum class Kind { Genel, Tutar, Matrah };
    struct Restriction {
        VatSource source;
        Kind kind;
        TViewKisit* frame;
    };

    std::vector<Restriction> Restrictions()
    {
        return {{kFaturaKaynagi, Kind::Genel, &vkFatGenel},   {kKasaKaynagi, Kind::Genel, &vkKasaGenel},
                {kTavfisKaynagi, Kind::Genel, &vkTavGenel},   {kTavfisKaynagi, Kind::Tutar, &vkTavTutar},
                {kTavfisKaynagi, Kind::Matrah, &vkTavMatrah}, {kDekontKaynagi, Kind::Genel, &vkDekGenel},
                {kDekontKaynagi, Kind::Tutar, &vkDekTutar},   {kDekontKaynagi, Kind::Matrah, &vkDekMatrah}};
    }

    void LayOut()
    {
        const auto save = [](TKovBitButton& button) { return Row{Stretch{}, button}; };
        const auto grouping = [](TCheckListBox& list, TKovBitButton& all, TKovBitButton& none) {
            return Row{Grow{list}, Column{all, none, Stretch{}}};
        };
        Form{Tabs{pcModul, Page{tsFatura, Tabs{pcFatura, Page{tsFatGenel, Grow{vkFatGenel}}}, save(btnKaydetFat)},
                  Page{tsKasa,
                       Tabs{pcKasa, Page{tsKasaGenel, Grow{vkKasaGenel}},
                            Page{tsKasaGrup, grouping(clsbKasaGrup, btnKasaHepsi, btnKasaHicbiri)}},
                       save(btnKaydetKasa)},
                  Page{tsTavelmor,
                       Tabs{pcTavelmor, Page{tsTavGenel, Grow{vkTavGenel}}, Page{tsTavTutar, Grow{vkTavTutar}},
                            Page{tsTavMatrah, Grow{vkTavMatrah}},
                            Page{tsTavGrup, grouping(clsbTavGrup, btnTavHepsi, btnTavHicbiri)}},
                       save(btnKaydetTav)},
                  Page{tsDekont,
                       Tabs{pcDekont, Page{tsDekGenel, Grow{vkDekGenel}}, Page{tsDekTutar, Grow{vkDekTutar}},
                            Page{tsDekMatrah, Grow{vkDekMatrah}},
                            Page{tsDekGrup, lblDekGrup, grouping(clsbDekGrup, btnDekHepsi, btnDekHicbiri)}},
                       save(btnKaydetDek)},
                  Page{tsGenel, Stretch{}, save(BitBtn1)}}}
            .AttachTo(*this);
    }

    static QString StateOf(const std::optional<VatSourceParameters>& row, Kind kind)
    {
        if (!row)
            return {};
        return kind == Kind::Tutar ? row->tutar : kind == Kind::Matrah ? row->matrah : row->genel;
    }

    void Load(const Restriction& restriction)
    {
        TViewKisit& frame = *restriction.frame;
        frame.DeActivate();
        frame.Activate(VatSourceFields(restriction.source, restriction.source.table));
        const QString state = StateOf(ReadVatSourceParameters(restriction.source), restriction.kind);
        if (state.isEmpty())
            return;
        try {
            frame.SetFullData(state);
        } catch (const EKovrelWarning& error) {
            // What was kept names a column that is gone: the user defines the restriction anew.
            Warn(error.Message);
        }
    }

    void FillGrouping()
    {
        clsbDekGrup.Clear();
        const QList<ReportField> columns = VatSourceFields(kDekontKaynagi, {});
        for (const ReportField& column : columns)
            clsbDekGrup.AddItem(AsciiUpper(column.column));
        const std::optional<VatSourceParameters> stored = ReadVatSourceParameters(kDekontKaynagi);
        if (!stored) {
            for (const QString& column : kFixedReceiptColumns + QStringList{"FISNO"})
                clsbDekGrup.SetChecked(clsbDekGrup.Items().indexOf(column), true);
            return;
        }
        const QStringList chosen = ReceiptGrouping(stored->grup);
        for (int item = 0; item < clsbDekGrup.Count(); ++item) {
            const QString column = clsbDekGrup.Item(item);
            if (!chosen.contains(kDekontKaynagi.table + '.' + column, Qt::CaseInsensitive))
                continue;
            clsbDekGrup.SetChecked(item, true);
            if (kFixedReceiptColumns.contains(column))
                clsbDekGrup.item(item)->setFlags(clsbDekGrup.item(item)->flags() & ~Qt::ItemIsEnabled);
        }
    }

    /// The checked columns as TABLE.COLUMN, joined by commas; null when none is.
    static Variant Grouping(const TCheckListBox& list, const QString& table)
    {
        QStringList columns;
        for (const QString& item : list.CheckedItems())
            columns << table + '.' + item;
        return columns.isEmpty() ? Variant() : Variant(columns.join(','));
    }

    /// A frame's choices, or null when it restricts nothing.
    static Variant StateToSave(const TViewKisit& frame, bool withOrder)
    {
        const ViewFilter& filter = frame.Filter();
        const bool chosen = !filter.SQLTxt().isEmpty() || (withOrder && !filter.OrderTxt().isEmpty());
        return chosen ? Variant(filter.FullData()) : Variant();
    }

    void SaveSource(const VatSource& source, TViewKisit& general, TViewKisit* ofVat, TViewKisit* ofBase,
                    const Variant& grouping)
    {
        const QString order = general.Filter().OrderTxt();
        const Params values{{"isletme", Session().Isletme_Kodu},
                            {"modul", QString(source.letter)},
                            {"genel", StateToSave(general, true)},
                            {"tutar", ofVat ? StateToSave(*ofVat, false) : Variant()},
                            {"matrah", ofBase ? StateToSave(*ofBase, false) : Variant()},
                            {"sira", order.isEmpty() ? Variant() : Variant(order)},
                            {"grup", grouping},
                            {"kullanici", Session().GetKullaniciAdi()},
                            {"tarih", Today()}};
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
        // All four sources or none: a failed save is shown, and the window stays.
        Transaction transaction;
        SaveSource(kFaturaKaynagi, vkFatGenel, nullptr, nullptr, {});
        SaveSource(kKasaKaynagi, vkKasaGenel, nullptr, nullptr, Grouping(clsbKasaGrup, kKasaKaynagi.table));
        SaveSource(kTavfisKaynagi, vkTavGenel, &vkTavTutar, &vkTavMatrah, Grouping(clsbTavGrup, kTavfisKaynagi.table));
        SaveSource(kDekontKaynagi, vkDekGenel, &vkDekTutar, &vkDekMatrah, Grouping(clsbDekGrup, kDekontKaynagi.table));
        transaction.Commit();
        Tell(msg::BilgilerKaydedildi);
        Close();
    }

    TPageControl& pcModul = Add<TPageControl>("pcModul");
    TTabSheet& tsFatura = Add<TTabSheet>("tsFatura", "Fatura");
    TPageControl& pcFatura = Add<TPageControl>("pcFatura");
    TTabSheet& tsFatGenel = Add<TTabSheet>("tsFatGenel", "Genel Kısıtlar");
    TViewKisit& vkFatGenel = Add<TViewKisit>("vkFatGenel");
    TKovBitButton& btnKaydetFat = Add<TKovBitButton>("btnKaydetFat", "&Kaydet", nbtnOk);

    TTabSheet& tsKasa = Add<TTabSheet>("tsKasa", "Kasa");
    TPageControl& pcKasa = Add<TPageControl>("pcKasa");
    TTabSheet& tsKasaGenel = Add<TTabSheet>("tsKasaGenel", "Genel Kısıtlar");
    TViewKisit& vkKasaGenel = Add<TViewKisit>("vkKasaGenel");
    TTabSheet& tsKasaGrup = Add<TTabSheet>("tsKasaGrup", "Gruplama");
    TCheckListBox& clsbKasaGrup = Add<TCheckListBox>("clsbKasaGrup");
    TKovBitButton& btnKasaHepsi = Add<TKovBitButton>("btnKasaHepsi", "Hepsi");
    TKovBitButton& btnKasaHicbiri = Add<TKovBitButton>("btnKasaHicbiri", "Hiçbiri");
    TKovBitButton& btnKaydetKasa = Add<TKovBitButton>("btnKaydetKasa", "&Kaydet", nbtnOk);

    TTabSheet& tsTavelmor = Add<TTabSheet>("tsTavelmor", "Tavelmor");
    TPageControl& pcTavelmor = Add<TPageControl>("pcTavelmor");
    TTabSheet& tsTavGenel = Add<TTabSheet>("tsTavGenel", "Genel Kısıtlar");
    TViewKisit& vkTavGenel = Add<TViewKisit>("vkTavGenel");
    TTabSheet& tsTavTutar = Add<TTabSheet>("tsTavTutar", "KDV Tutar Kısıt");
    TViewKisit& vkTavTutar = Add<TViewKisit>("vkTavTutar");
    TTabSheet& tsTavMatrah = Add<TTabSheet>("tsTavMatrah", "KDV Matrah Kısıt");
    TViewKisit& vkTavMatrah = Add<TViewKisit>("vkTavMatrah");
    TTabSheet& tsTavGrup = Add<TTabSheet>("tsTavGrup", "Gruplama");
    TCheckListBox& clsbTavGrup = Add<TCheckListBox>("clsbTavGrup");
    TKovBitButton& btnTavHepsi = Add<TKovBitButton>("btnTavHepsi", "Hepsi");
    TKovBitButton& btnTavHicbiri = Add<TKovBitButton>("btnTavHicbiri", "Hiçbiri");
    TKovBitButton& btnKaydetTav = Add<TKovBitButton>("btnKaydetTav", "&Kaydet", nbtnOk);

    TTabSheet& tsDekont = Add<TTabSheet>("tsDekont", "Dekont");
    TPageControl& pcDekont = Add<TPageControl>("pcDekont");
    TTabSheet& tsDekGenel = Add<TTabSheet>("tsDekGenel", "Genel Kısıtlar");
    TViewKisit& vkDekGenel = Add<TViewKisit>("vkDekGenel");
    TTabSheet& tsDekTutar = Add<TTabSheet>("tsDekTutar", "KDV Tutar Kısıt");
    TViewKisit& vkDekTutar = Add<TViewKisit>("vkDekTutar");
    TTabSheet& tsDekMatrah = Add<TTabSheet>("tsDekMatrah", "KDV Matrah Kısıt");
    TViewKisit& vkDekMatrah = Add<TViewKisit>("vkDekMatrah");
    TTabSheet& tsDekGrup = Add<TTabSheet>("tsDekGrup", "Gruplama");
    TLabel& lblDekGrup = Add<TLabel>("lblDekGrup", "GROUP BY SAHALARI");
    TCheckListBox& clsbDekGrup = Add<TCheckListBox>("clsbDekGrup");
    TKovBitButton& btnDekHepsi = Add<TKovBitButton>("btnDekHepsi", "Hepsi");
    TKovBitButton& btnDekHicbiri = Add<TKovBitButton>("btnDekHicbiri", "Hiçbiri");
    TKovBitButton& btnKaydetDek = Add<TKovBitButton>("btnKaydetDek", "&Kaydet", nbtnOk);

    TTabSheet& tsGenel = Add<TTabSheet>("tsGenel", "Genel");
    TKovBitButton& BitBtn1 = Add<TKovBitButton>("BitBtn1", "&Kaydet", nbtnOk);
};
REGISTER_FORM(TKDVIcmalPrmForm);

} // namespace
} // namespace tavelmor
