#include "core/session/module_exports.h"
#include "host/commands/command_books.h"
#include "host/commands/terminal.h"
#include "host/module_library.h"
#include "platform/message_box.h"
#include "platform/turkish_text.h"
#include "ui/forms/unattended_report.h"

#include <QFileInfo>
#include <QScopeGuard>

namespace tavelmor {
namespace {

/// Nobody sees this run: notices go to standard error, and a question is answered "cancel", which stops the run.
class ErrorStreamPresenter : public MessagePresenter {
public:
    Answer Present(const Notice& notice) override
    {
        PrintNotice(notice);
        told = true;
        return notice.IsQuestion() ? Answer::Cancel : Answer::Ok;
    }

    /// Something was told; where nothing was written, it says why.
    bool told = false;
};

/// By --tur, else by the file's extension: a PDF, CSV or another workbook goes by its extension.
ReportOutput OutputOf(const CommandLine& line, const QString& file)
{
    const QString kind = AsciiLower(line.Text("tur", QFileInfo(file).suffix()));
    if (kind == "xls")
        return ReportOutput::Xls;
    if (kind == "json")
        return ReportOutput::NavigatorReport;
    return ReportOutput::Xlsx;
}

void RunReport(const CommandLine& line)
{
    const QString file = QFileInfo(line.Text("dosya")).absoluteFilePath();
    const int program = line.Number("program");
    const int draft = line.Number("taslak");
    const ReportOutput output = OutputOf(line, file);
    CommandBooks books;
    const UserKey user{books.ChosenCompany(line), line.Number("sube", headOfficeBranch), line.Text("kullanici")};
    books.administration.CheckPassword(user, ReadPassword(user.name + " şifresi"));

    ErrorStreamPresenter presenter;
    MessagePresenter* usual = SetMessagePresenter(&presenter);
    const auto restore = qScopeGuard([usual] { SetMessagePresenter(usual); });
    ModuleLibrary module(books.server.Address(), user);
    QString written;
    module.Export<decltype(&RaporCalistir)>("RaporCalistir")(module.GetSession(), ModuleLibrary::kModule, program,
                                                             draft, int(output), file, written);
    if (written.isEmpty() || !QFileInfo::exists(file)) {
        // What the run told, a refusal or a failure, says why no file was written.
        if (presenter.told)
            throw EAbort();
        throw HostError(QString("%1 numaralı program bir rapor değil ya da rapor yazılmadı.").arg(program));
    }
    Print(written);
}

const RegisterCommand report{{
    .name = "rapor",
    .summary = "Bir raporu saklanmış taslağıyla, pencere açmadan çalıştırır ve sonucu dosyaya yazar.\n"
               "Kullanıcının şifresi sorulur ya da standart girdiden okunur. Dosyanın uzantısı biçimi seçer "
               "(.xlsx, .xls, .pdf, .csv ...).",
    .options = {CompanyOption(),
                {"sube", "kullanıcının şubesi (merkez)", "NO"},
                {"kullanici", "raporu alan kullanıcı", "AD"},
                {"program", "raporun program numarası (örneğin 100)", "NO"},
                {"taslak", "taslağın numarası", "NO"},
                {"tur", "xls, xlsx ya da json; verilmezse dosyanın uzantısı", "TÜR"},
                {"dosya", "sonucun yazılacağı dosya", "DOSYA"}},
    .run = RunReport,
    .windows = Command::Windows::Offscreen,
}};

} // namespace
} // namespace tavelmor
