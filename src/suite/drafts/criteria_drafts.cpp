// Keeps a report window's criteria as drafts: saving, reading, choosing and deleting them, the default draft, and
// running a draft from a menu or without a user.

#include "core/db/sql.h"
#include "core/lib/attached_reports.h"
#include "core/session/session.h"
#include "platform/message_box.h"
#include "platform/services.h"
#include "platform/table/list_source.h"
#include "platform/table/table_view.h"
#include "reporting/drafts/draft_dates.h"
#include "reporting/drafts/draft_info_form.h"
#include "reporting/drafts/history_page.h"
#include "reporting/drafts/report_draft_engine.h"
#include "reporting/drafts/report_form_data.h"
#include "reporting/parameters/report_form.h"
#include "ui/controls/controls.h"
#include "ui/forms/data_module.h"
#include "ui/forms/form_registry.h"
#include "ui/forms/kov_form.h"

#include <QJsonDocument>
#include <QScopeGuard>

namespace tavelmor {
namespace {

namespace msg {
constexpr Message BilgilerKaydedildi{-4067};
constexpr Message SecilenTaslaklarSilinsinMi{14803};
constexpr Message ButunTaslaklarSilinsinMi{14804};
constexpr Message BaziTaslaklarSilinemedi{14805};
constexpr Message TaslakSaklandi{14806};
constexpr Message ZamanlanmisGorevler{14807};
constexpr Message KarsilastirmaDegil{14808};
constexpr Message RapordaSahaYok{14809};
constexpr Message WebRaporPortali{14810};
constexpr Message TaslakKisitlariOkunamadi{14918};
constexpr Message TaslakGuncellensinMi{14919};
} // namespace msg

const char* const kTaslakYok = "Bu rapor için okunabilecek bir taslak yok.";
const char* const kTaslakBulunamadi = "Taslak bulunamadı, ya da sizinle paylaşılmamış.";

// The key under which a report's drafts are stored and looked up. Saving, listing and the search
// for the default draft all use it, so a change of the prefix would leave the stored drafts
// unfound.
QString DraftKey(const TOnSorguForm& form)
{
    return "3.0_" + form.ReportUnqId();
}

/// The window's criteria as they are stored in the draft; never its PDF password. A draft of another user keeps the
/// files that its owner chose: the window was not given them, and its own would take them from the owner.
QByteArray CriteriaOf(const TOnSorguForm& form, TRaporTaslakBilgi& draft)
{
    QJsonObject state = form.SaveCriteriaState();
    // A serial above 0 marks a draft that is stored already. This case arises when an
    // administrator updates another user's draft. The files are read from the draft's old
    // criteria, so this has to happen before SetRapForDataOnSorgu replaces them.
    if (draft.RapForDataSirano > 0 && !draft.OwnedBySessionUser())
        state["files"] = TOnSorguForm::FilesOf(QJsonDocument::fromJson(draft.RapForDataOnSorgu()).object());
    return QJsonDocument(state).toJson(QJsonDocument::Compact);
}

void ApplyCriteria(TOnSorguForm& form, TRaporTaslakBilgi& draft)
{
    QJsonParseError error;
    const QJsonDocument criteria = QJsonDocument::fromJson(draft.RapForDataOnSorgu(), &error);
    // Empty text, broken JSON and a JSON array all end here, before anything in the window has
    // changed.
    if (!criteria.isObject())
        RaiseWarning(msg::TaslakKisitlariOkunamadi.Format(draft.RapForDataAciklama));
    form.RestoreCriteriaState(criteria.object(), draft.OwnedBySessionUser());
    // The window now knows its draft, and the next save can offer to update it. Set last, the
    // serial stays as it was when the criteria cannot be read.
    form.ReportIncKeyNo = draft.RapForDataSirano;
}

/// The drafts of the window's report that the user may see.
TRaporTaslakEngine VisibleDrafts(const TOnSorguForm& form)
{
    TRaporTaslakEngine engine;
    engine.FillUserRaporTaslakBilgiListForModulRaporlari(DraftKey(form));
    return engine;
}

// Tells failures only; a success passes without a message.
void TellResult(const TRaporTaslakBilgiKayitResult& result)
{
    if (!result.Ok())
        Warn(result.MessageString);
}

/// The user's drafts of a report: read one, delete some.
class TTaslakSecimForm : public TKovForm {
public:
    // The form works on the caller's engine and shows its list directly, so the engine has to
    // outlive the form, and deletions made here are also seen by the caller.
    TTaslakSecimForm(const ProgramContext& context, TRaporTaslakEngine& engine) : TKovForm(context), engine_(engine)
    {
        SetCaption("Rapor Taslakları");
        SetDesignedSize(100, 14);
        Form{Grid, Buttons{btnOku, btnSil, btnTumunuSil, btnVazgec}}.AttachTo(*this);
        using Draft = std::unique_ptr<TRaporTaslakBilgi>;
        // Grid rows follow this list: Choose and DeleteSelected use a row's number as an index
        // into it.
        BindList(Grid, engine_.UserRaporTaslakBilgiList,
                 {{[](const Draft& d) { return Variant(d->RapForDataSirano); }, {"SIRANO", "No"}},
                  {[](const Draft& d) { return Variant(d->RapForDataAciklama); }, {"ACIKLAMA", "Açıklama"}},
                  {[](const Draft& d) { return Variant(d->GrupAciklama); }, {"GRUP", "Grup"}},
                  {[](const Draft& d) { return Variant(d->KullaniciAdi); }, {"KULLANICI", "Kaydeden"}},
                  {[](const Draft& d) { return Variant(d->YetkilendirmeTipiEkr()); }, {"YETKI", "Yetki"}},
                  {[](const Draft& d) { return Variant(d->VarsayilanTaslakEkr()); }, {"VARSAYILAN", "Varsayılan"}},
                  {[](const Draft& d) { return Variant(d->RapForDataTarih); }, {"TARIH", "Tarih"}}});
        Grid.ColumnAutoWidth = true;
        Grid.OnDblClick += [this] { Choose(); };
        btnOku.OnClick += [this] { Choose(); };
        btnSil.OnClick += [this] { DeleteSelected(); };
        btnTumunuSil.OnClick += [this] { DeleteAll(); };
        btnVazgec.OnClick += [this] { Close(ModalResult::Cancel); };
    }

    /// The serial of the draft chosen.
    int Chosen() const { return chosen_; }

private:
    void Choose()
    {
        const int row = Grid.CurrentRow();
        // Without a current row, a double click or the read button does nothing and the window
        // stays open.
        if (row < 0 || row >= int(engine_.UserRaporTaslakBilgiList.size()))
            return;
        // The serial is kept rather than the pointer; OnSorguOku looks the draft up again in the
        // same engine.
        chosen_ = engine_.UserRaporTaslakBilgiList[row]->RapForDataSirano;
        Close(ModalResult::Ok);
    }

    void DeleteSelected()
    {
        // The drafts are gathered before the question and before the first deletion, so the loop
        // below does not depend on record numbers while the engine is deleting.
        std::vector<TRaporTaslakBilgi*> chosen;
        for (const int record : Grid.SelectedRecords())
            chosen.push_back(engine_.UserRaporTaslakBilgiList.at(record).get());
        if (chosen.empty() || !Ask(msg::SecilenTaslaklarSilinsinMi))
            return;
        // Each failure is told by itself and does not keep the remaining drafts from being
        // deleted.
        for (TRaporTaslakBilgi* draft : chosen)
            TellResult(engine_.RaporTaslakBilgiSil(*draft));
        Grid.Reload();
    }

    void DeleteAll()
    {
        if (engine_.UserRaporTaslakBilgiList.empty() || !Ask(msg::ButunTaslaklarSilinsinMi))
            return;
        const TRaporTaslakBilgiKayitResult result = engine_.TumRaporTaslakBilgileriniSil();
        // Reloaded before the warning, so that the grid behind the message already shows what is
        // left.
        Grid.Reload();
        if (!result.Ok())
            Warn(msg::BaziTaslaklarSilinemedi.Format(result.MessageString));
    }

    TRaporTaslakEngine& engine_;
    // Stays 0 until a draft is chosen; the caller reads it only after the window closed with Ok.
    int chosen_ = 0;
    // The controls are made in this order as members are initialised, which is before the
    // constructor's body lays them out and binds them.
    TableView& Grid = Add<TableView>("Grid");
    TKovBitButton& btnOku = Add<TKovBitButton>("btnOku", "&Oku", nbtnOk);
    TKovBitButton& btnSil = Add<TKovBitButton>("btnSil", "Seçilenleri &Sil", nbtnDelete);
    TKovBitButton& btnTumunuSil = Add<TKovBitButton>("btnTumunuSil", "&Tümünü Sil");
    TKovBitButton& btnVazgec = Add<TKovBitButton>("btnVazgec", "&Vazgeç", nbtnCancel);
};

// The window's ReportIncKeyNo links these methods: saving and reading set it to the serial of the
// draft in use, and saving, showing the information and a read without result go by it. A value of
// 0 means that the window has no draft yet.
struct CriteriaDrafts : CriteriaDraftService {
    void Attach(TOnSorguForm& form) override
    {
        AttachHistoryPage(form);
        // These reports cannot run as scheduled tasks.
        Component* schedule = form.FindComponent("mniZamanlanmisGorevEkle");
        // A window without this menu item is left alone.
        if (schedule && TReportExectionList::Instance().IsInExectionList(form.KovMdlNo(), form.KovPrgNo()))
            schedule->SetVisible(false);
    }

    // Updates the draft that the window knows or makes a new one, and then ties the window to what
    // was saved. Giving up at either question leaves both the stored drafts and the window's
    // serial as they were.
    void OnSorguSakla(TOnSorguForm& form) override
    {
        // A value still being typed has to reach the window's criteria first; when it is refused,
        // nothing is saved.
        if (!form.CommitActiveControl())
            return;
        std::unique_ptr<TRaporTaslakBilgi> draft;
        if (form.ReportIncKeyNo > 0) {
            auto loaded = TRaporTaslakEngine::FindRaporTaslakBilgi(form.ReportIncKeyNo);
            // Only the owner or an administrator is asked about updating. For anyone else, and
            // when the known draft is no longer found, the save goes on as a new draft.
            const bool mine = loaded && (loaded->OwnedBySessionUser() || Session().GetAdminKullanici());
            if (mine) {
                const Answer answer =
                    MesajGoster(msg::TaslakGuncellensinMi.Format(loaded->RapForDataAciklama), MessageKind::Question);
                if (answer == Answer::Cancel)
                    return;
                // With Yes the loaded draft is updated. With No `draft` stays empty, and the
                // branch for a new one below takes over.
                if (answer == Answer::Yes)
                    draft = std::move(loaded);
            }
        }
        const bool isNew = !draft;
        if (isNew) {
            draft = std::make_unique<TRaporTaslakBilgi>();
            draft->RapForDataRapno = DraftKey(form);
            draft->ModulNo = form.KovMdlNo();
            draft->ProgramNo = form.KovPrgNo();
            draft->RapForDataAciklama = form.GetCaption();
            // The draft's dialog can reach the criteria window through this pointer while it is
            // open. The guard resets it however the block is left, also by the return below or an
            // exception.
            TaslakOnSorguFormu = &form;
            const auto clear = qScopeGuard([] { TaslakOnSorguFormu = nullptr; });
            if (!RaporTaslakBilgiGirisiGoster({.Owner = form.OwnedContext(), .TaslakBilgi = draft.get()}))
                return;
        }
        // Taken only after the dialog, so that a cancelled one costs nothing and the criteria are
        // those of the moment of saving.
        draft->SetRapForDataOnSorgu(CriteriaOf(form, *draft));
        TRaporTaslakEngine engine;
        // The reference is taken before the pointer is moved away. Its later uses rely on the
        // engine holding the draft, so the engine has to live until the end of this method.
        TRaporTaslakBilgi& saved = *draft;
        const TRaporTaslakBilgiKayitResult result = engine.RaporTaslakBilgiKaydet(std::move(draft));
        if (!result.Ok()) {
            Warn(result.MessageString);
            return;
        }
        // A new draft has its serial only after the save. With it in the window, a second save
        // asks about updating this draft instead of adding another.
        form.ReportIncKeyNo = saved.RapForDataSirano;
        Tell(msg::TaslakSaklandi.Format(saved.RapForDataAciklama));
        // Saved, the draft asks for today's dates as it will when read.
        UpdateDinamikTarihFields(form, saved);
    }

    // Returns true only when a draft's criteria were put into the window. `draftId` is the serial
    // of a draft or one of two special values: the user's default, or a choice from the list.
    bool OnSorguOku(TOnSorguForm& form, int draftId) override
    {
        int serial = draftId;
        // The selection window and the `draft` pointer below both refer into this engine, so it
        // stays alive for the whole read.
        TRaporTaslakEngine engine = VisibleDrafts(form);
        if (draftId == kUsersDefault) {
            serial = DefaultDraft(form);
            if (serial == 0)
                return NothingRead(form);
        } else if (draftId == kChosenByUser) {
            if (engine.UserRaporTaslakBilgiList.empty()) {
                Tell(kTaslakYok);
                return NothingRead(form);
            }
            TTaslakSecimForm choice(form.OwnedContext(), engine);
            if (choice.ShowModal() != ModalResult::Ok)
                return NothingRead(form);
            serial = choice.Chosen();
        }
        // The serial is looked up among the drafts the user may see, also when the caller gave it;
        // one outside that list is treated as not found.
        TRaporTaslakBilgi* draft = engine.Listed(serial);
        if (!draft) {
            // A default that is no longer shared is passed over in silence.
            if (draftId == kUsersDefault)
                return NothingRead(form);
            RaiseWarning(kTaslakBulunamadi);
        }
        // The order matters: the criteria bring the dates that were saved with them, and the
        // draft's dynamic dates are then set over these.
        ApplyCriteria(form, *draft);
        UpdateDinamikTarihFields(form, *draft);
        return true;
    }

    /// A read given up or without a draft still gives the window the dates of the draft it knows, as a read does.
    static bool NothingRead(TOnSorguForm& form)
    {
        if (form.ReportIncKeyNo > 0) {
            const TRaporTaslakSecimResult known =
                TRaporTaslakEngine::RaporTaslakSecimResultOlustur(form.ReportIncKeyNo);
            // A known draft that has been deleted since is passed over without a message.
            if (known.RaporTaslakBilgi)
                UpdateDinamikTarihFields(form, *known.RaporTaslakBilgi);
        }
        return false;
    }

    void ShowDraftInformation(TOnSorguForm& form) override
    {
        TaslakOnSorguFormu = &form;
        const auto clear = qScopeGuard([] { TaslakOnSorguFormu = nullptr; });
        // Read afresh from the store, so a window without a draft, or whose draft is gone, gets
        // the warning instead of a dialog.
        TRaporTaslakSecimResult found = TRaporTaslakEngine::RaporTaslakSecimResultOlustur(form.ReportIncKeyNo);
        if (!found.RaporTaslakBilgi)
            RaiseWarning(kTaslakBulunamadi);
        TRaporTaslakBilgi& draft = *found.RaporTaslakBilgi;
        // Others than the owner and administrators get the dialog with its description, permission
        // and module fields disabled.
        const bool mayEdit = Session().GetAdminKullanici() || draft.OwnedBySessionUser();
        const TRaporTaslakBilgiGirisiParams params{.Owner = form.OwnedContext(),
                                                   .AciklamaIsEnable = mayEdit,
                                                   .TaslakBilgi = &draft,
                                                   .YetkilendirmeIsEnable = mayEdit,
                                                   .ModulInfoIsEnable = mayEdit};
        if (!RaporTaslakBilgiGirisiGoster(params))
            return;
        TRaporTaslakEngine engine;
        // The criteria are not taken from the window here, so the draft keeps those it was saved
        // with. A changed criterion is stored only through OnSorguSakla.
        const TRaporTaslakBilgiKayitResult result = engine.RaporTaslakBilgiKaydet(draft);
        MesajGoster(result.Ok() ? msg::BilgilerKaydedildi.Text() : result.MessageString);
    }

    void AddScheduledTask(TOnSorguForm&) override { RaiseUnavailable(msg::ZamanlanmisGorevler); }

private:
    /// The serial of the user's default draft of the report, or 0.
    static int DefaultDraft(const TOnSorguForm& form)
    {
        // The newest entry comes first: with defaults under INCKEYNO 8 and 12, the draft of 12 is
        // taken. The table name is put in by arg because SQL takes no bound parameter in that
        // place.
        return SelectValue(QString(R"(SELECT RFT.SIRANO FROM RAPORTASLAK RT
                                      JOIN %1 RFT ON RFT.SIRANO = RT.RAPFORDATA_SIRANO
                                      JOIN RAPORTASLAKVARSAYILAN RTV ON RT.INCKEYNO = RTV.RAPORTASLAKBILGI_ID
                                                                    AND RTV.KULNO = :kullanici
                                      WHERE RFT.RAPNO = CAST(:rapno AS varchar)
                                      ORDER BY RT.INCKEYNO DESC)")
                               .arg(RapForDataTable()),
                           {{"kullanici", Session().GetKullaniciNo()}, {"rapno", DraftKey(form)}})
            .AsInteger();
    }
};

/// A filter of a menu's or a window's link, as a restriction of the report's own fields.
RestrictionType OperatorOf(const QString& code)
{
    static const QHash<QString, RestrictionType> operators = {
        {"EQ", RestrictionType::Equal},   {"NE", RestrictionType::NotEqual},
        {"GT", RestrictionType::Greater}, {"GE", RestrictionType::GreaterOrEqual},
        {"LT", RestrictionType::Less},    {"LE", RestrictionType::LessOrEqual},
        {"LK", RestrictionType::Like},    {"IN", RestrictionType::InList}};
    // Case and surrounding blanks do not matter, so " eq " is Equal. An empty or unknown code
    // raises instead of falling back to some comparison.
    const auto found = operators.find(code.trimmed().toUpper());
    if (found == operators.end())
        RaiseWarning(msg::KarsilastirmaDegil.Format(code));
    return *found;
}

// Adds the filters to the restrictions that the window already has. They are collected in a copy
// which is set once at the end, so an unknown field or comparison in a later filter leaves the
// window unchanged.
void AddFilters(TOnSorguForm& form, const QJsonObject& filters)
{
    Criteria criteria = form.GetCriteria();
    for (const QJsonValue filter : filters["FILTERS"].toArray()) {
        const QString name = filter["FIELDNAME"].toString();
        const auto field = std::ranges::find_if(criteria.fields, [&](const ReportField& each) {
            return each.sql.compare(name, Qt::CaseInsensitive) == 0 ||
                   each.column.compare(name, Qt::CaseInsensitive) == 0;
        });
        // The name is checked for being empty as well, since an empty one would match a field
        // whose column or expression is empty.
        if (name.isEmpty() || field == criteria.fields.end())
            RaiseWarning(msg::RapordaSahaYok.Format(name));
        const RestrictionType type = OperatorOf(filter["OPR"].toString());
        // Through the variant, a JSON number 5 and the text "5" both give "5".
        const QString value = filter["VALUE"].toVariant().toString();
        // A restriction names its field by position in the list. For IN, "1,2,3" becomes three
        // values; with other comparisons the comma stays part of the single value.
        criteria.restrictions += {.field = int(field - criteria.fields.begin()),
                                  .type = type,
                                  .values = type == RestrictionType::InList ? value.split(',') : QStringList{value}};
    }
    form.SetCriteria(criteria);
}

struct ReportDrafts : ReportDraftService {
    QList<MenuReportDraft> GetModulRaporTaslaklari(int module) override
    {
        QList<MenuReportDraft> drafts;
        // A module without such reports gives an empty list.
        for (const TModulSerbestRaporu& report : LoadModulSerbestRaporlari(module).value(module))
            drafts +=
                {report.RapForDataSiraNo, report.RaporunaEklenenModulNo, report.RaporunaEklenenProgNo, report.Aciklama};
        return drafts;
    }

    void SerbestRaporCalistir(int formDataNo, const QJsonObject& filters) override
    {
        // This first look only tells which program to open. Whether the user may see the draft is
        // decided by OnSorguOku below, which raises when it is not among the visible ones.
        const auto draft = TRaporTaslakEngine::FindRaporTaslakBilgi(formDataNo);
        if (!draft)
            RaiseWarning(kTaslakBulunamadi);
        auto* form = dynamic_cast<TOnSorguForm*>(OpenProgram(draft->ProgramNo, draft->ModulNo));
        // Nothing runs when the program did not open or its window is not a criteria window.
        if (!form)
            return;
        if (!RequireService<CriteriaDraftService>().OnSorguOku(*form, formDataNo))
            return;
        // The filters follow the read, so that they add to the restrictions the draft brought
        // along and are in place before the run.
        if (!filters["FILTERS"].toArray().isEmpty())
            AddFilters(*form, filters);
        form->Run();
    }

    bool UpdateNavigatorReport(int, const QJsonObject&) override { RaiseUnavailable(msg::WebRaporPortali); }
};

// SerbestRaporCalistir obtains the first of these services through RequireService, so the second
// depends on it being provided.
const Provide<CriteriaDraftService, CriteriaDrafts> provideCriteria;
const Provide<ReportDraftService, ReportDrafts> provideDrafts;

} // namespace
} // namespace tavelmor
