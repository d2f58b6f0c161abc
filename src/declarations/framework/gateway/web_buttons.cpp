#include "declarations/framework/gateway/web_buttons.h"

#include "declarations/framework/declaration_data.h"
#include "declarations/framework/declaration_rights.h"
#include "declarations/framework/gateway/json_writer.h"
#include "platform/message_box.h"
#include "platform/widgets/component.h"
#include "platform/widgets/file_dialogs.h"
#include "ui/grid/grid_box.h"
#include "ui/services/window_run.h"

#include <QFileInfo>

#include <array>

namespace tavelmor {
namespace {

namespace msg {
constexpr Message Aciklama{541};
constexpr Message HataListesi{9742};
constexpr Message MesajTipi{9743};
constexpr Message PdfDosyasi{9744};
constexpr Message PdfDosyasiniKaydet{9745};
constexpr Message DurdurulanIstek{9746};
constexpr Message GibdeBeyannameYok{9757};
constexpr Message DosyalarVar{3597};
} // namespace msg

constexpr std::array kButtons = {"tbbGonder", "tbbTahakkuk", "tbbOnay", "tbbGibSil", "tbbPdf"};
/// The accrual's documents of the PDF menu.
constexpr std::array kDocuments = {"mniTahakkuk", "mniIhbarname"};

/// Tells the user why the authority may not be asked about the declaration as the window read it.
bool FilingAsRead(TEBeyanWorkType type, const TBeyannameBaseData& data)
{
    const QString refusal = FilingRefusal(type, data);
    if (!refusal.isEmpty())
        MesajGoster(refusal, MessageKind::Warning);
    return refusal.isEmpty();
}

} // namespace

EBeyanWebActions::EBeyanWebActions(Window window) : window_(std::move(window)) {}

Component* EBeyanWebActions::Find(const char* name) const
{
    return window_.form.FindComponent(name);
}

void EBeyanWebActions::UpdateEBeyanButtons()
{
    const bool offered = IsEBeyanSurum(window_.data.BeyannameTipi, window_.surum());
    for (const char* name : kButtons)
        if (Component* button = Find(name))
            button->SetVisible(offered);
    if (offered)
        SetEnabled(EBeyanButtons::ForState(window_.data.State()));
}

void EBeyanWebActions::NewDeclaration()
{
    for (const char* name : kDocuments)
        if (Component* item = Find(name))
            item->SetEnabled(false);
    UpdateEBeyanButtons();
}

void EBeyanWebActions::SetEnabled(const EBeyanButtons& buttons)
{
    const std::array enabled = {buttons.gonder, buttons.tahakkuk, buttons.onay, buttons.gibSil, buttons.pdf};
    for (size_t at = 0; at < kButtons.size(); ++at)
        if (Component* button = Find(kButtons[at]))
            button->SetEnabled(enabled[at]);
    // The documents of an accrual stay on offer once they were: a deletion at the authority leaves them.
    if (buttons.pdfBelgeleri)
        for (const char* name : kDocuments)
            if (Component* item = Find(name))
                item->SetEnabled(true);
}

void EBeyanWebActions::SetEBeyanWorkState(bool finished)
{
    SetEnabled(finished ? EBeyanButtons::ForState(window_.data.State()) : EBeyanButtons{});
}

void EBeyanWebActions::Start(TEBeyanWorkType type, QString jsonBody, QString pdfBasePath,
                             std::optional<QByteArray> draft)
{
    if (window_.run.Running())
        return;
    // What the gateway is sent, approved or withdrawn there is the declaration's filing: a user who may only look at
    // it may fetch its documents, nothing more. The job checks the state again, under the declaration's lock.
    if (!IsPdfJob(type) &&
        (!BeyannameYetkisi(window_.data.BeyannameTipi, Access::Add) || !FilingAsRead(type, window_.data)))
        return;
    const Component* vkn = Find("txtVergiKimlikNo");
    job_.emplace(type, window_.data, vkn ? vkn->Text().trimmed() : QString(), std::move(jsonBody),
                 std::move(pdfBasePath));
    if (draft)
        job_->KeepDraft(std::move(*draft));
    SetEBeyanWorkState(false);
    window_.run.Start({
        .subject = {job_->Progress().Text()},
        .run =
            [this] {
                window_.run.Progress(job_->Progress().Text());
                job_->Work(engine_);
            },
        .done = [] { return Caption(); },
        .stopped = msg::DurdurulanIstek,
        .after =
            [this](bool worked) {
                if (!worked)
                    return;
                if (job_->DraftKept() && window_.draftKept)
                    window_.draftKept(job_->KeptDraft());
                job_->Complete([this](const QStringList& lines) { ShowHataListesi(lines); },
                               [this] { UpdateEBeyanButtons(); });
            },
        .logged = false,
        .ended = [this] { SetEBeyanWorkState(true); },
        // The gateway keeps what it was sent: closing the window waits for its answer and records it.
        .closingWaits = true,
    });
}

void EBeyanWebActions::tbbGonderClick()
{
    // Asked before the body is built too, whose checks a declaration that is not to be sent needs not pass.
    if (!window_.focusToolbar() || !FilingAsRead(TEBeyanWorkType::ewtSend, window_.data))
        return;
    const QString body = window_.createJsonHazirla()->BuildJsonBeyanname(window_.data);
    // The values are taken as the body was made of them, before anything can change them while the job runs.
    Start(TEBeyanWorkType::ewtSend, body, {},
          window_.formData ? std::optional<QByteArray>(window_.formData()) : std::nullopt);
}

void EBeyanWebActions::tbbTahakkukClick()
{
    // Without the taxpayer type there is no body, and the user has been told why.
    if (const QString body = window_.createJsonHazirla()->BuildJsonTahakkuk(window_.data); !body.isEmpty())
        Start(TEBeyanWorkType::ewtCalculate, body);
}

void EBeyanWebActions::tbbOnayClick()
{
    if (const QString body = window_.createJsonHazirla()->BuildJsonTahakkuk(window_.data); !body.isEmpty())
        Start(TEBeyanWorkType::ewtApprove, body);
}

void EBeyanWebActions::tbbGibSilClick()
{
    Start(TEBeyanWorkType::ewtDelete);
}

void EBeyanWebActions::tbbPdfClick()
{
    StartPdf(TPdfEBeyanTipi::petBeyanname, TEBeyanWorkType::ewtPdfBeyanname);
}

void EBeyanWebActions::mniTahakkukClick()
{
    StartPdf(TPdfEBeyanTipi::petTahakkuk, TEBeyanWorkType::ewtPdfTahakkuk);
}

void EBeyanWebActions::mniIhbarnameClick()
{
    StartPdf(TPdfEBeyanTipi::petIhbarname, TEBeyanWorkType::ewtPdfIhbarname);
}

void EBeyanWebActions::StartPdf(TPdfEBeyanTipi kind, TEBeyanWorkType type)
{
    // The documents are asked for by the gateway's number of the declaration. One never sent, or withdrawn since,
    // has none, and the menu offers the accrual's documents after a withdrawal too: nothing is asked for then.
    if (window_.data.BeyannameId.trimmed().isEmpty()) {
        MesajGoster(msg::GibdeBeyannameYok, MessageKind::Warning);
        return;
    }
    if (const std::optional<QString> basePath = SelectPdfPath(kind))
        Start(type, {}, *basePath);
}

std::optional<QString> EBeyanWebActions::SelectPdfPath(TPdfEBeyanTipi kind) const
{
    QString name = window_.data.BeyannameNo + "_" + GetBeyannameTipiText(window_.data.BeyannameTipi);
    if (kind == TPdfEBeyanTipi::petTahakkuk)
        name += "_Tahakkuk";
    else if (kind == TPdfEBeyanTipi::petIhbarname)
        name += "_Ihbarname";
    const QString chosen = AskSaveFile({.Title = msg::PdfDosyasiniKaydet.Text(),
                                        .Filter = msg::PdfDosyasi.Text() + "|*.pdf",
                                        .FileName = name,
                                        .DefaultExt = "pdf",
                                        .Purpose = FileRequest::Kind::Save});
    if (chosen.isEmpty())
        return std::nullopt;
    const QFileInfo file(chosen);
    const QString basePath = file.dir().filePath(file.suffix().isEmpty() ? file.fileName() : file.completeBaseName());
    // The dialog asked about the document's own file; the penalty kinds' files beside it are asked about here.
    QStringList there;
    for (const QString& path : TEBeyanEngine::PdfFileNames(kind, basePath).mid(1))
        if (QFileInfo(path).exists() || QFileInfo(path).isSymLink())
            there << QFileInfo(path).fileName();
    if (!there.isEmpty() && !Ask(msg::DosyalarVar.Format(there.join(", "))))
        return std::nullopt;
    return basePath;
}

void EBeyanWebActions::ShowHataListesi(const QStringList& lines)
{
    TKovGridBoxParams box;
    box.Caption = msg::HataListesi;
    box.Width = 500;
    box.Height = 300;
    box.FilterRow = true;
    box.ColumnAutoWidth = true;
    box.ColumnMoving = true;
    box.ShowButtons = false;
    box.Columns = {TableColumn("f1", msg::MesajTipi), TableColumn("f2", msg::Aciklama)};
    for (const QString& line : lines) {
        const auto [kind, text] = SplitHataSatiri(line);
        box.ListSource.push_back({kind, text});
    }
    ShowGridBox(box);
}

} // namespace tavelmor
