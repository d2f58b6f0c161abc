// The restrictions of the electronic records' groups, kept per business unit: a general one and a sort order per
// group, and one per direction for invoices and foreign trade.

#include "core/db/sql.h"
#include "core/lib/lookup.h"
#include "core/lib/rights.h"
#include "core/session/session.h"
#include "ledger/vuk431/e_records.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/message_box.h"
#include "platform/widgets/pages.h"
#include "reporting/parameters/report_fields.h"
#include "reporting/parameters/view_filter_frame.h"
#include "ui/controls/controls.h"
#include "ui/forms/kov_form.h"

namespace tavelmor {
namespace {

namespace msg {
constexpr Message BilgilerKaydedildi{2109};
constexpr Message DegerRehberi{2066, 5};
constexpr Message BaskasiDegistirdi{14382};
} // namespace msg

/// What a group's stored row holds, or nothing without one: it changes with every save of the row's restrictions.
QString StoredImprint(TVUK431KayitTip group)
{
    return SelectValue("SELECT md5(CAST(ROW(GENELKISIT, KISIT1, KISIT2, SIRA) AS text)) FROM VUK431PRM"
                       " WHERE ISLETME_KODU = session_unit() AND KAYITTIPI = :group FOR UPDATE",
                       {{"group", int(group)}})
        .AsString();
}

/// The table whose columns a group's restrictions name, as its statements call it.
QString SourceTable(TVUK431KayitTip group)
{
    switch (group) {
    case vuk431kayitFatura:
    case vuk431kayitDisTicaret: return "FATUIRS";
    case vuk431kayitStok: return "STSABIT";
    case vuk431kayitUretim: break;
    }
    return "STHAR";
}

class TFrmVUK431Param : public TFormChild {
public:
    explicit TFrmVUK431Param(const ProgramContext& context) : TFormChild(context)
    {
        SetCaption("431 Numaralı VUK E-Kayıt Saklama Parametreleri");
        SetDesignedSize(100, 34);
        const auto save = [](TKovBitButton& button) { return Row{Stretch{}, button}; };
        Form{Tabs{PCVUK431,
                  Page{tsVUKFatura,
                       Tabs{PCFatura, Page{tsFatGenel, Grow{vkFatGenel}}, Page{tsFatSatis, Grow{vkFatSatis}},
                            Page{tsFatAlis, Grow{vkFatAlis}}},
                       save(btnKaydetFat)},
                  Page{tsVUKDisTicaret,
                       Tabs{PCDisTicaret, Page{tsDisTicGenel, Grow{vkDisTicaretGenel}},
                            Page{tsDisTicIthalat, Grow{vkDisTicaretIthalat}},
                            Page{tsDisTicIhracat, Grow{vkDisTicaretIhracat}}},
                       save(btnKaydetDisTicaret)},
                  Page{tsVUKStok, Tabs{PCStok, Page{tsStokGenel, Grow{vkStokGenel}}}, save(btnKaydetStok)},
                  Page{tsVUKUretim, Tabs{PCUretim, Page{tsUretimGenel, Grow{vkUretimGenel}}}, save(btnKaydetUretim)},
                  Page{tsVUKGenel, Grow{PnlVUKGenel}, save(btnGenel)}}}
            .AttachTo(*this);
        // The general page is not offered; its button saves as the others do.
        tsVUKGenel.SetVisible(false);
        for (const GroupFrames& group : Groups()) {
            for (TViewKisit* frame : {group.general, group.first, group.second}) {
                if (!frame)
                    continue;
                frame->SetShowOrderTab(false);
                frame->OnNeedGuide += [](const ReportField& field, QString& value) {
                    LookupRequest lookup = ValueLookup(field);
                    lookup.Title = msg::DegerRehberi;
                    // The list answers with the one value chosen, which may itself hold a semicolon.
                    if (const QString chosen = RehberCagir(lookup); !chosen.isEmpty())
                        value = chosen;
                };
            }
            Load(group);
        }
        for (TKovBitButton* button : {&btnKaydetFat, &btnKaydetDisTicaret, &btnKaydetStok, &btnKaydetUretim, &btnGenel})
            button->OnClick += [this] { Save(); };
    }

protected:
    bool HasFormNavigator() const override { return false; }

private:
    struct GroupFrames {
        TVUK431KayitTip group;
        const TTabSheet* page;
        TViewKisit* general;
        /// The directions: sales or import, purchases or export.
        TViewKisit* first;
        TViewKisit* second;
    };

    /// What the window read of a group, and showed.
    struct GroupAsRead {
        QString stored;
        QStringList shown;
    };

    std::vector<GroupFrames> Groups()
    {
        return {
            {vuk431kayitFatura, &tsVUKFatura, &vkFatGenel, &vkFatSatis, &vkFatAlis},
            {vuk431kayitDisTicaret, &tsVUKDisTicaret, &vkDisTicaretGenel, &vkDisTicaretIthalat, &vkDisTicaretIhracat},
            {vuk431kayitStok, &tsVUKStok, &vkStokGenel, nullptr, nullptr},
            {vuk431kayitUretim, &tsVUKUretim, &vkUretimGenel, nullptr, nullptr}};
    }

    void Load(const GroupFrames& group)
    {
        const QString table = SourceTable(group.group);
        const DbRow stored = SelectRow("SELECT GENELKISIT, KISIT1, KISIT2 FROM VUK431PRM WHERE ISLETME_KODU = "
                                       "session_unit() AND KAYITTIPI = :group",
                                       {{"group", int(group.group)}});
        for (const auto& [frame, column] : {std::pair{group.general, "GENELKISIT"}, std::pair{group.first, "KISIT1"},
                                            std::pair{group.second, "KISIT2"}}) {
            if (!frame)
                continue;
            frame->DeActivate();
            frame->Activate(FieldsOf(table, {}, {}, table));
            if (!stored || stored[column].IsNull())
                continue;
            try {
                frame->SetFullData(stored[column].AsString());
            } catch (const EKovrelWarning& error) {
                // What was kept names a column that is gone: the user defines the restriction anew.
                Warn(error.Message);
            }
        }
        asRead_[group.group] = {StoredImprint(group.group), Shown(group)};
    }

    /// What the window would save of a group.
    static QStringList Shown(const GroupFrames& group)
    {
        QStringList shown;
        for (const Variant& value : {StateToSave(group.general, true), StateToSave(group.first, false),
                                     StateToSave(group.second, false), Variant(group.general->Filter().OrderTxt())})
            shown << (value.IsNull() ? QString() : "=" + value.AsString());
        return shown;
    }

    /// Whether the group is to be saved. Another station's save of a group since the window read it stays where the
    /// user changed nothing of it here, and refuses the group where the user did, since the user has not seen it.
    bool ToSave(const GroupFrames& group) const
    {
        const GroupAsRead& read = asRead_.at(group.group);
        if (StoredImprint(group.group) == read.stored)
            return true;
        if (Shown(group) == read.shown)
            return false;
        RaiseWarning(msg::BaskasiDegistirdi.Format(QString(group.page->Text()).remove(u'&')));
    }

    /// A frame's choices, or null when it restricts nothing.
    static Variant StateToSave(const TViewKisit* frame, bool withOrder)
    {
        if (!frame)
            return {};
        const ViewFilter& filter = frame->Filter();
        const bool chosen = !filter.SQLTxt().isEmpty() || (withOrder && !filter.OrderTxt().isEmpty());
        return chosen ? Variant(filter.FullData()) : Variant();
    }

    /// A group without directions leaves what its direction columns hold as it is.
    void SaveGroup(const GroupFrames& group)
    {
        const QString order = group.general->Filter().OrderTxt();
        Transaction transaction;
        // A group that two stations save at once is saved by one, and then by the other as it finds it.
        LockUntilTransactionEnds(QString("VUK431PRM %1").arg(int(group.group)));
        if (!ToSave(group))
            return;
        Execute(R"(INSERT INTO TBLVUK431PRM (ISLETME_KODU, KAYITTIPI, GENELKISIT, KISIT1, KISIT2, SIRA, KAYITYAPANKUL,
                                            KAYITTARIHI)
                   VALUES (session_unit(), :group, CAST(:genel AS text), CAST(:kisit1 AS text), CAST(:kisit2 AS text),
                           CAST(:sira AS text), :kullanici, :tarih)
                   ON CONFLICT (ISLETME_KODU, KAYITTIPI) DO UPDATE
                   SET GENELKISIT = EXCLUDED.GENELKISIT,
                       KISIT1 = CASE WHEN :yonlu THEN EXCLUDED.KISIT1 ELSE TBLVUK431PRM.KISIT1 END,
                       KISIT2 = CASE WHEN :yonlu THEN EXCLUDED.KISIT2 ELSE TBLVUK431PRM.KISIT2 END,
                       SIRA = EXCLUDED.SIRA, DUZELTMEYAPANKUL = EXCLUDED.KAYITYAPANKUL,
                       DUZELTMETARIHI = EXCLUDED.KAYITTARIHI)",
                {{"group", int(group.group)},
                 {"yonlu", group.first != nullptr},
                 {"genel", StateToSave(group.general, true)},
                 {"kisit1", StateToSave(group.first, false)},
                 {"kisit2", StateToSave(group.second, false)},
                 {"sira", order.isEmpty() ? Variant() : Variant(order)},
                 {"kullanici", Session().GetKullaniciAdi()},
                 {"tarih", Today()}});
        // What this window saved is what it has read: a save again, after a later group failed, is no other's.
        const QString stored = StoredImprint(group.group);
        transaction.Commit();
        asRead_[group.group] = {stored, Shown(group)};
    }

    /// Every group in its own transaction: those saved before a failure stay saved, and the window stays open.
    void Save()
    {
        // The restrictions bind every user's records of the unit: a first save adds them, a later one changes them.
        const bool stored = Exists("SELECT 1 FROM VUK431PRM WHERE ISLETME_KODU = session_unit()");
        if (!HakVeTarihKilidiKontrol(-1, -1, stored ? Access::Change : Access::Add))
            return;
        // A group that the window may not save refuses before any is saved, unless another station comes between.
        for (const GroupFrames& group : Groups())
            ToSave(group);
        for (const GroupFrames& group : Groups())
            SaveGroup(group);
        Tell(msg::BilgilerKaydedildi);
        Close();
    }

    TPageControl& PCVUK431 = Add<TPageControl>("PCVUK431");
    TTabSheet& tsVUKFatura = Add<TTabSheet>("tsVUKFatura", "Fatura");
    TPageControl& PCFatura = Add<TPageControl>("PCFatura");
    TTabSheet& tsFatGenel = Add<TTabSheet>("tsFatGenel", "Genel Kısıtlar");
    TViewKisit& vkFatGenel = Add<TViewKisit>("vkFatGenel");
    TTabSheet& tsFatSatis = Add<TTabSheet>("tsFatSatis", "Satış Faturası Kısıtları");
    TViewKisit& vkFatSatis = Add<TViewKisit>("vkFatSatis");
    TTabSheet& tsFatAlis = Add<TTabSheet>("tsFatAlis", "Alış Faturası Kısıtları");
    TViewKisit& vkFatAlis = Add<TViewKisit>("vkFatAlis");
    TKovBitButton& btnKaydetFat = Add<TKovBitButton>("btnKaydetFat", "&Kaydet", nbtnOk);

    TTabSheet& tsVUKDisTicaret = Add<TTabSheet>("tsVUKDisTicaret", "Dış Ticaret");
    TPageControl& PCDisTicaret = Add<TPageControl>("PCDisTicaret");
    TTabSheet& tsDisTicGenel = Add<TTabSheet>("tsDisTicGenel", "Genel Kısıtlar");
    TViewKisit& vkDisTicaretGenel = Add<TViewKisit>("vkDisTicaretGenel");
    TTabSheet& tsDisTicIthalat = Add<TTabSheet>("tsDisTicIthalat", "İthalat Kısıtları");
    TViewKisit& vkDisTicaretIthalat = Add<TViewKisit>("vkDisTicaretIthalat");
    TTabSheet& tsDisTicIhracat = Add<TTabSheet>("tsDisTicIhracat", "İhracat Kısıtları");
    TViewKisit& vkDisTicaretIhracat = Add<TViewKisit>("vkDisTicaretIhracat");
    TKovBitButton& btnKaydetDisTicaret = Add<TKovBitButton>("btnKaydetDisTicaret", "&Kaydet", nbtnOk);

    TTabSheet& tsVUKStok = Add<TTabSheet>("tsVUKStok", "Stok");
    TPageControl& PCStok = Add<TPageControl>("PCStok");
    TTabSheet& tsStokGenel = Add<TTabSheet>("tsStokGenel", "Genel Kısıtlar");
    TViewKisit& vkStokGenel = Add<TViewKisit>("vkStokGenel");
    TKovBitButton& btnKaydetStok = Add<TKovBitButton>("btnKaydetStok", "&Kaydet", nbtnOk);

    TTabSheet& tsVUKUretim = Add<TTabSheet>("tsVUKUretim", "Üretim");
    TPageControl& PCUretim = Add<TPageControl>("PCUretim");
    TTabSheet& tsUretimGenel = Add<TTabSheet>("tsUretimGenel", "Genel Kısıtlar");
    TViewKisit& vkUretimGenel = Add<TViewKisit>("vkUretimGenel");
    TKovBitButton& btnKaydetUretim = Add<TKovBitButton>("btnKaydetUretim", "&Kaydet", nbtnOk);

    TTabSheet& tsVUKGenel = Add<TTabSheet>("tsVUKGenel", "Genel");
    TPanel& PnlVUKGenel = Add<TPanel>("PnlVUKGenel");
    TKovBitButton& btnGenel = Add<TKovBitButton>("btnGenel", "&Kaydet");

    std::map<TVUK431KayitTip, GroupAsRead> asRead_;
};

} // namespace

REGISTER_FORM(TFrmVUK431Param);

} // namespace tavelmor
