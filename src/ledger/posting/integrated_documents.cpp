/*
 * Guards documents whose lines are already in TAVFIS and leads from such a document to its
 * voucher. The document's key finds its lines, and their distinct days are then put to the
 * e-ledger and to the user's rights. The same days serve two uses: EntegreBelgeKilitAyarla sets
 * the window's lock and caption from them, and EntegreBelgeDegistirilebilirMi answers, warns or
 * asks before a change. With the session's EntegreFisKoruma off, nothing is locked and the voucher
 * is not opened. LedgerDocuments does the work for callers that hold just the interface, and some
 * of the window functions go through it.
 */
#include "ledger/posting/integrated_documents.h"

#include "core/lib/rights.h"
#include "core/session/suite_services.h"
#include "ledger/posting/e_ledger_lock.h"
#include "ledger/posting/posting_line.h"
#include "platform/errors.h"
#include "platform/message_box.h"
#include "platform/services.h"
#include "ui/forms/base_form.h"
#include "ui/forms/form_extensions.h"
#include "ui/links/form_link.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>

namespace tavelmor {

namespace msg {
constexpr Message EntegreBelgeDegissinMi{1248, 13};
constexpr Message EntegreBelge{1249, 13};
} // namespace msg

namespace {

const QString kCaptionSeparator = " -  ";

IIntegration& DocumentOf(TBasisKovForm& window)
{
    auto* document = dynamic_cast<IIntegration*>(&window);
    if (!document)
        throw Exception("Integration Interface is not supported!");
    return *document;
}

KeySearch SearchFor(IIntegration& document)
{
    // The second value asks for an exact match of the key; the online provider fills it from
    // ExactSearchForEnRefKey.
    return {document.GetEntegRefKey(), true};
}

/// The days of its lines, each once, the earliest first; none for a document that is not posted. A change of the
/// document takes its lines away, and so each of their days must be open to the user: the e-ledger, which closes a
/// month with all before it, is asked of the earliest.
QList<QDate> PostedOn(IIntegration& document)
{
    const KeySearch search = SearchFor(document);
    QList<QDate> days;
    for (const Variant& day : SelectValues("SELECT DISTINCT TARIH FROM TAVFIS WHERE" + search.Condition() +
                                               "AND TARIH IS NOT NULL ORDER BY TARIH",
                                           search.ToParams()))
        days << day.AsDate();
    return days;
}

bool MayChangePostedDocuments()
{
    return EntegrasyonHakkiVarMi(Session().GetModulNo(), Session().GetProgramNo());
}

/// `periodMessage` is set where the reason is the e-ledger.
bool IsLocked(const QList<QDate>& postedOn, QString& periodMessage)
{
    if (postedOn.isEmpty())
        return false;
    // Asked before the rights, because a closed month locks the document even for a user who may
    // change posted documents, and because the caption needs the message.
    if (!EDefterDonemKontrolMesaj(periodMessage, postedOn.front()))
        return true;
    // The right to change posted documents makes the check of single days unnecessary; without it,
    // one day that is refused locks the whole document.
    return !MayChangePostedDocuments() &&
           std::ranges::any_of(postedOn, [](QDate day) { return !TavFisHakKontrol(Access::Change, false, day); });
}

struct LedgerDocuments : IntegratedDocuments {
    bool EntegreBelgeKilitliMi(IIntegration& document) override
    {
        QString unused;
        return EntegreBelgeKontrolAktif() && IsLocked(PostedOn(document), unused);
    }

    void EntegreFisAc(IIntegration& document) override
    {
        if (!EntegreBelgeKontrolAktif())
            return;
        const KeySearch search = SearchFor(document);
        const VoucherKey key = [&] {
            // Reversing lines carry a higher ISLEMSIRANO than the posting they cancel, so the
            // filter on KAYITSEKLI passes them over: if posting 1 was reversed as 2 and not posted
            // again, the voucher of 1 is opened.
            const DbRow row = SelectRow("SELECT YIL_KODU, AY_KODU, FISNO FROM TAVFIS WHERE" + search.Condition() +
                                            "AND KAYITSEKLI = :kayit ORDER BY ISLEMSIRANO DESC, FISNO DESC",
                                        search.ToParams({{"kayit", kPostingEntry}}));
            return row ? VoucherKey::Of(row) : VoucherKey{};
        }();
        // The link is opened even when no posting was found, with an empty year.
        OpenLink(ActYevmiyeFis, {key.period.IsValid() ? QString::number(key.period.year) : QString(),
                                 QString::number(key.period.month), key.number});
    }
};

const Provide<IntegratedDocuments, LedgerDocuments> provide;

} // namespace

TBasisKovForm* ActiveEntryWindow()
{
    const QCoreApplication* application = QCoreApplication::instance();
    // Windows belong to the application's thread, so a worker, or a process without an application
    // object, gets null and never touches one.
    return application && application->thread() == QThread::currentThread() ? TBasisKovForm::Active() : nullptr;
}

bool EntegreBelgeKontrolAktif()
{
    return Session().EntegreFisKoruma;
}

bool EntegreBelgeDegistirilebilirMi(TBasisKovForm& window, bool ask, const ConnectionPtr& connection)
{
    // Resolved before the switch is tested, so a window without the interface throws here even
    // while the control is off.
    IIntegration& document = DocumentOf(window);
    if (!EntegreBelgeKontrolAktif())
        return true;
    const QList<QDate> postedOn = [&] {
        // The given connection serves only the reading of the days; the scope ends before the
        // e-ledger and the rights are asked.
        const ConnectionScope scope(connection ? connection : ThreadConnection());
        return PostedOn(document);
    }();
    if (postedOn.isEmpty())
        return true;
    // The days are sorted, and a closed month closes all before it, so if the earliest is open the
    // later ones are too.
    ELedgerLock().RequireOpen(postedOn.front());
    if (!MayChangePostedDocuments())
        return std::ranges::all_of(postedOn, [](QDate day) { return TavFisHakKontrol(Access::Change, true, day); });
    if (ask && std::ranges::all_of(postedOn, [](QDate day) { return TavFisHakKontrol(Access::Change, false, day); }))
        return MesajGoster(msg::EntegreBelgeDegissinMi, MessageKind::Question) == Answer::Yes;
    return true;
}

void EntegreBelgeKilitAyarla(TBasisKovForm& window)
{
    if (!EntegreBelgeKontrolAktif())
        return;
    IIntegration& document = DocumentOf(window);
    const QList<QDate> postedOn = PostedOn(document);
    QString periodMessage;
    const bool locked = IsLocked(postedOn, periodMessage);

    const QString posted = kCaptionSeparator + msg::EntegreBelge.Text();
    // Cuts off what an earlier call added, so that repeated calls do not pile up suffixes. The
    // period's message goes too, since it is only ever added behind the posted mark: it is set
    // only for a document that has days.
    QString caption = window.GetCaption().section(posted, 0, 0).remove(u'&');
    if (!postedOn.isEmpty())
        caption += posted;
    if (!periodMessage.isEmpty())
        caption += kCaptionSeparator + periodMessage;
    window.SetCaption(caption);
    document.SetEntegreKilit(locked);
}

bool EntegreBelgeKilitliMi(TBasisKovForm& window)
{
    // With the control off the window is not even cast, so one without the interface gives false
    // instead of an exception.
    return EntegreBelgeKontrolAktif() && LedgerDocuments().EntegreBelgeKilitliMi(DocumentOf(window));
}

void EntegreFisAc(TBasisKovForm& window)
{
    if (auto* document = dynamic_cast<IIntegration*>(&window))
        LedgerDocuments().EntegreFisAc(*document);
}

void EntegreFisBas(TBasisKovForm& window, const VoucherKey& voucher)
{
    // A window without the interface is passed over in silence, as the provider calls this for
    // whichever window is active after a posting.
    auto* document = dynamic_cast<IIntegration*>(&window);
    if (document && document->FisBasilabilirMi() && !document->FisBasimiKapaliMi())
        TavFisBasim(voucher.number, voucher.period.month, voucher.period.year);
}

} // namespace tavelmor
