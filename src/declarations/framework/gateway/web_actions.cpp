#include "declarations/framework/gateway/web_actions.h"

#include "core/db/db_errors.h"
#include "core/db/sql.h"
#include "declarations/framework/declaration_data.h"
#include "declarations/framework/declaration_engine.h"
#include "declarations/framework/gateway/e_beyan_engine.h"
#include "platform/errors.h"
#include "platform/message_box.h"

#include <array>
#include <functional>

namespace tavelmor {
namespace {

namespace msg {
constexpr Message Gonderildi{3428};
constexpr Message Onaylandi{3430};
constexpr Message PdfKaydedildi{3432};
constexpr Message Gonderiliyor{3433};
constexpr Message TahakkukHesaplaniyor{3434};
constexpr Message Onaylaniyor{3435};
constexpr Message GibdenSiliniyor{3436};
constexpr Message PdfIndiriliyor{3437};
constexpr Message GibdenSilindi{3438};
constexpr Message GondermeBasarisiz{9731};
constexpr Message TahakkukBasarisiz{9732};
constexpr Message OnaylamaBasarisiz{9733};
constexpr Message PdfIndirilemedi{9734};
constexpr Message TahakkukPdfIndirilemedi{9735};
constexpr Message IhbarnamePdfIndirilemedi{9736};
constexpr Message BeklenmeyenHata{9737};
constexpr Message TahakkukOlustu{9738};
constexpr Message OdenecekTahakkuk{9739};
constexpr Message KesilecekCeza{9740};
constexpr Message IndirimSonrasiOdenecek{9741};
constexpr Message GonderimNumarasiz{9749};
constexpr Message GibdenSilmeBasarisiz{9750};
constexpr Message DurumKaydedilemedi{15118};
constexpr Message GibBeyannameNumarasi{15119};
constexpr Message BeyannameArtikYok{3490};
constexpr Message BaskasiGonderdi{14383};
constexpr Message BaskasiDegistirdi{14384};
constexpr Message BaskasiTasidi{15063};
constexpr Message BaskasiOnayiDegistirdi{15067};
constexpr Message BaskasiIsliyor{14531};
} // namespace msg

/// The penalty kinds of an accrual's amounts, in the order they are told.
constexpr std::array kCezaTurleri = {"352", "355", "344"};

TPdfEBeyanTipi PdfTipi(TEBeyanWorkType type)
{
    switch (type) {
    case TEBeyanWorkType::ewtPdfTahakkuk: return TPdfEBeyanTipi::petTahakkuk;
    case TEBeyanWorkType::ewtPdfIhbarname: return TPdfEBeyanTipi::petIhbarname;
    default: return TPdfEBeyanTipi::petBeyanname;
    }
}

Message PdfIndirilemedi(TEBeyanWorkType type)
{
    switch (type) {
    case TEBeyanWorkType::ewtPdfTahakkuk: return msg::TahakkukPdfIndirilemedi;
    case TEBeyanWorkType::ewtPdfIhbarname: return msg::IhbarnamePdfIndirilemedi;
    default: return msg::PdfIndirilemedi;
    }
}

} // namespace

bool IsEBeyanSurum(TBeyannameTipi tipi, const QString& surum)
{
    const int number = surum.toInt();
    if (number == 0)
        return false;
    for (const QString& sent : BeyannameTipiBilgisi(tipi).gonderilebilenSurumler)
        if (sent.toInt() == number)
            return true;
    return false;
}

EBeyanButtons EBeyanButtons::ForState(TBeyannameDurum durum)
{
    switch (durum) {
    case TBeyannameDurum::bdKaydedildi: return {.gonder = true};
    case TBeyannameDurum::bdGonderildi: return {.tahakkuk = true, .gibSil = true, .pdf = true};
    case TBeyannameDurum::bdTahakkuk: return {.tahakkuk = true, .onay = true, .gibSil = true, .pdf = true};
    case TBeyannameDurum::bdOnay: return {.gibSil = true, .pdf = true, .pdfBelgeleri = true};
    default: return {};
    }
}

QString TahakkukMetni(const QJsonObject& answer)
{
    const QJsonValue tutarlar = answer["data"]["tahakkukTutarlari"];
    if (!answer["data"].isObject() || !tutarlar.isObject())
        return {};
    // An amount may come as a text or as a number; a missing one reads as nothing.
    const auto Text = [&tutarlar](const QString& member) { return tutarlar[member].toVariant().toString(); };
    QStringList lines{
        msg::TahakkukOlustu.Text(), {}, msg::OdenecekTahakkuk.Format(Text("odenecekTahakkukMiktari")).Text()};
    for (const QString kind : kCezaTurleri) {
        lines += msg::KesilecekCeza.Format(kind, Text("_" + kind + "KesilecekCeza")).Text();
        lines +=
            msg::IndirimSonrasiOdenecek.Format(kind, Text("_" + kind + "IndirimSonrasiOdenecekTahakkukMiktari")).Text();
    }
    return lines.join('\n');
}

std::pair<QString, QString> SplitHataSatiri(const QString& line)
{
    const qsizetype hash = line.indexOf(u'#');
    if (hash < 0)
        return {{}, line};
    return {line.left(hash), line.mid(hash + 1)};
}

EBeyanJob::EBeyanJob(TEBeyanWorkType type, TBeyannameBaseData& data, QString mukellefVkn, QString jsonBody,
                     QString pdfBasePath)
    : type_(type),
      data_(data),
      mukellefVkn_(std::move(mukellefVkn)),
      jsonBody_(std::move(jsonBody)),
      pdfBasePath_(std::move(pdfBasePath))
{
}

Message EBeyanJob::Progress() const
{
    switch (type_) {
    case TEBeyanWorkType::ewtSend: return msg::Gonderiliyor;
    case TEBeyanWorkType::ewtCalculate: return msg::TahakkukHesaplaniyor;
    case TEBeyanWorkType::ewtApprove: return msg::Onaylaniyor;
    case TEBeyanWorkType::ewtDelete: return msg::GibdenSiliniyor;
    default: return msg::PdfIndiriliyor;
    }
}

bool IsPdfJob(TEBeyanWorkType type)
{
    return type == TEBeyanWorkType::ewtPdfBeyanname || type == TEBeyanWorkType::ewtPdfTahakkuk ||
           type == TEBeyanWorkType::ewtPdfIhbarname;
}

QString FilingRefusal(TEBeyanWorkType type, const TBeyannameBaseData& data)
{
    const DbRow row = SelectRow("SELECT DURUM, BEYANNAMEID, VERGIDAIRENO, DUZELTMEBYN, DUZELTMEBEYANACIK, GEREKCE, " +
                                    BeyannameYazildi() + " AS YAZILDI, " + BeyannameKapsami() +
                                    " AS KAPSAM FROM BEYANNAME WHERE BEYANNAMENO = :no",
                                {{"no", data.BeyannameNo}});
    // Another station may have deleted it, and registered another declaration under its number since.
    if (!row || (!data.Yazildi.isEmpty() && row["YAZILDI"].AsString() != data.Yazildi))
        return msg::BeyannameArtikYok.Format(data.BeyannameNo).Text();
    const TBeyannameDurum stored = TBeyannameDurum(row["DURUM"].AsInteger());
    if (type == TEBeyanWorkType::ewtSend) {
        // What goes is the window's file, made for the period and version that the register gave it.
        if (!data.Kapsam.isEmpty() && row["KAPSAM"].AsString() != data.Kapsam)
            return msg::BaskasiTasidi.Format(data.BeyannameNo).Text();
        // So is what the register says of the filing: its tax office, whether it corrects an earlier one, and why.
        if (!data.Kapsam.isEmpty() && (row["VERGIDAIRENO"].AsString() != data.VergiDairesiNo ||
                                       (row["DUZELTMEBYN"].AsString() == u"E") != data.DuzeltmeBeyan ||
                                       row["DUZELTMEBEYANACIK"].AsString() != data.DuzeltmeBeyanAcik ||
                                       row["GEREKCE"].AsString() != data.Gerekce))
            return msg::BaskasiOnayiDegistirdi.Format(data.BeyannameNo).Text();
        return IsFiled(data.State()) || !IsFiled(stored) ? QString()
                                                         : msg::BaskasiGonderdi.Format(data.BeyannameNo).Text();
    }
    if (stored == data.State() && row["BEYANNAMEID"].AsString() == data.BeyannameId)
        return {};
    return msg::BaskasiDegistirdi.Format(data.BeyannameNo).Text();
}

void EBeyanJob::Work(TEBeyanEngine& engine)
{
    error_.clear();
    errorDetails_.clear();
    successMsg_.clear();
    errorList_.clear();
    moved_.reset();
    draftKept_ = false;
    if (IsPdfJob(type_)) {
        Ask(engine);
        return;
    }
    try {
        // The declaration's states have none for a job under way, so its lock is held across the gateway's call.
        // It keeps no row: it only refuses, at once, another station's job on the declaration. A station cut off
        // midway lets it go with its connection, whose transaction the server then rolls back.
        std::optional<TBeyannameDurum> next;
        bool keepDraft = false;
        AsOneUnit([&] {
            if (!TakeDeclarationJobLock(data_.BeyannameNo))
                RaiseWarning(msg::BaskasiIsliyor.Format(data_.BeyannameNo));
            if (const QString refusal = FilingRefusal(type_, data_); !refusal.isEmpty())
                RaiseWarning(refusal);
            Ask(engine);
            // What the engine stored of a failed job is kept, as the gateway answered it.
            next = error_.isEmpty() ? NextState() : std::nullopt;
            if (next)
                TBeyannameBaseEngine::UpdateBeyannameDurum(data_.BeyannameNo, *next);
            // What the authority took is what the declaration keeps, whether or not the window saved it before.
            keepDraft = next == TBeyannameDurum::bdGonderildi && type_ == TEBeyanWorkType::ewtSend && draft_;
            if (keepDraft)
                TBeyannameBaseEngine::WriteDraftOf(data_.BeyannameNo, *draft_);
        });
        moved_ = next;
        draftKept_ = keepDraft;
    } catch (const EAbort&) {
        throw;
    } catch (const EConnectionError& lost) {
        // The server went: what it refused or answered before is in the details.
        error_ = lost.Message;
        errorDetails_ = lost.Details;
        // It went after the authority took the job, while its new state was stored: the authority holds what the
        // declaration may not show, and the user is told so, lest the filing be sent again unawares.
        if (const QString answer = std::exchange(successMsg_, {}); !answer.isEmpty()) {
            QStringList told{msg::DurumKaydedilemedi.Text()};
            if (!data_.BeyannameId.isEmpty())
                told << msg::GibBeyannameNumarasi.Format(data_.BeyannameId).Text();
            error_ = told.join('\n');
            errorDetails_ = QStringList{answer, lost.Message, lost.Details}.join('\n').trimmed();
        }
    } catch (const Exception& failure) {
        error_ = failure.Message;
    }
}

void EBeyanJob::Ask(TEBeyanEngine& engine)
{
    QString error;
    try {
        switch (type_) {
        case TEBeyanWorkType::ewtSend:
            try {
                if (!engine.SendEBeyan(mukellefVkn_, jsonBody_, data_, &errorList_))
                    error = msg::GondermeBasarisiz.Text();
                // Without the gateway's id the declaration cannot be followed there, so it is not taken for sent.
                else if (data_.BeyannameId.isEmpty())
                    error = msg::GonderimNumarasiz.Text();
                else
                    successMsg_ = msg::Gonderildi.Text();
            } catch (const EAbort&) {
                throw;
            } catch (const Exception& failure) {
                // The refused lines are shown as a list of their own.
                if (errorList_.isEmpty())
                    error = failure.Message;
            }
            break;
        case TEBeyanWorkType::ewtCalculate:
            if (const std::optional<QJsonObject> answer = engine.CalculateEBeyan(mukellefVkn_, jsonBody_, data_))
                successMsg_ = TahakkukMetni(*answer);
            else
                error = msg::TahakkukBasarisiz.Text();
            break;
        case TEBeyanWorkType::ewtApprove:
            if (engine.ApproveEBeyan(mukellefVkn_, jsonBody_, data_))
                successMsg_ = msg::Onaylandi.Text();
            else
                error = msg::OnaylamaBasarisiz.Text();
            break;
        case TEBeyanWorkType::ewtDelete:
            if (engine.DeleteEBeyan(mukellefVkn_, data_))
                successMsg_ = msg::GibdenSilindi.Text();
            else
                error = msg::GibdenSilmeBasarisiz.Text();
            break;
        default:
            try {
                if (engine.DownloadPdfToPath(mukellefVkn_, data_, PdfTipi(type_), pdfBasePath_) == 0)
                    error = PdfIndirilemedi(type_).Text();
            } catch (const EAbort&) {
                throw;
            } catch (const Exception& failure) {
                // Documents that were all simply empty leave the failure without words; it is still a failure.
                error = failure.Message.trimmed().isEmpty() ? PdfIndirilemedi(type_).Text() : failure.Message;
            }
            break;
        }
    } catch (const EAbort&) {
        throw;
    } catch (const Exception& failure) {
        error = failure.Message;
    } catch (const std::exception& failure) {
        error_ = msg::BeklenmeyenHata.Format(QString::fromUtf8(failure.what())).Text();
        return;
    }
    error_ = error;
}

std::optional<TBeyannameDurum> EBeyanJob::NextState() const
{
    switch (type_) {
    case TEBeyanWorkType::ewtSend:
        if (!data_.BeyannameId.isEmpty())
            return TBeyannameDurum::bdGonderildi;
        break;
    case TEBeyanWorkType::ewtCalculate:
        if (!data_.BeyannameId.isEmpty())
            return TBeyannameDurum::bdTahakkuk;
        break;
    case TEBeyanWorkType::ewtApprove: return TBeyannameDurum::bdOnay;
    case TEBeyanWorkType::ewtDelete:
        if (data_.BeyannameId.isEmpty())
            return TBeyannameDurum::bdKaydedildi;
        break;
    default: break;
    }
    return std::nullopt;
}

void EBeyanJob::Complete(const std::function<void(const QStringList&)>& showErrorList,
                         const std::function<void()>& stateChanged)
{
    if (type_ == TEBeyanWorkType::ewtSend && !errorList_.isEmpty()) {
        showErrorList(std::exchange(errorList_, {}));
        return;
    }
    if (!error_.isEmpty()) {
        if (errorDetails_.isEmpty())
            MesajGoster(error_, MessageKind::Warning);
        else
            PresentNotice({.text = error_, .kind = MessageKind::Warning, .details = errorDetails_});
        return;
    }
    if (moved_) {
        data_.Durum = static_cast<int>(*moved_);
        stateChanged();
    } else if (IsPdfJob(type_)) {
        Tell(msg::PdfKaydedildi);
    }
    if (!successMsg_.isEmpty())
        Tell(successMsg_);
}

} // namespace tavelmor
