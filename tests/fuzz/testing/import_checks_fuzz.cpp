// The text imports' checks against the books, and the writing of what they pass, on a company of the tests' throw-away
// server: the chart of the ledger's tests and a month, February, whose e-ledger the authority approved. An input is an
// import's file, of the chart when its first line is "PLAN", else of a voucher. A voucher that the checks pass is
// written, and must then be one of one month whose lines all lie in it and in none that is closed; an account line
// that they pass is written as the chart's import writes it. A failure of the writing in the database's words is a
// fault, as the checks should have refused what the books cannot take. What was written goes before the next input.
//
// The books need the tests' support: configure with -DBUILD_TESTING=ON for this fuzzer.

#include "../ledger/text_file_input.h"
#include "core/db/sql.h"
#include "core/session/login.h"
#include "core/session/session.h"
#include "host/administration.h"
#include "ledger/imports/chart_text_import.h"
#include "ledger/imports/voucher_text_import.h"
#include "platform/errors.h"
#include "platform/turkish_text.h"
#include "platform/widgets/application.h"
#include "support/test_database.h"
#include "support/test_home.h"

#include <QSet>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <utility>

using namespace tavelmor;

namespace {

TestDatabase& Books()
{
    static TestDatabase* database = [] {
        auto* made = new TestDatabase;
        FoundTestCompany(*made);
        return made;
    }();
    return *database;
}

/// Logs in as the company's administrator, as a test does; again after the books are set, so that their parameters
/// count. Like the books, the session stays to the end of the process, whose exit destroys nothing.
void Login()
{
    static TG_VClass* sessions[2] = {};
    static int logins = 0;
    TG_VClass* session = sessions[logins++] =
        OpenSession(Books().Settings(), testCompany, headOfficeBranch, firstAdministrator).release();
    AttachSession(session);
    session->SetModulNo(kOwnMessageModule);
}

void Open()
{
    static bool open = false;
    if (std::exchange(open, true))
        return;
    Login();
    QStringList statements;
    for (const QString& step : ReadTextFile("tests/support/fixtures/small_chart.scn").split(u'\n'))
        if (step.startsWith("sql "))
            statements << step.mid(4);
    if (statements.isEmpty())
        std::fprintf(stderr, "Run the fuzzer in the project's root, which holds tests/support/fixtures.\n"), abort();
    Books().AsSession().Execute(statements.join(u';'));
    Books().AsSession().Execute(QString(R"(INSERT INTO TBLBFORMMAS (ISLETME_KODU, SUBE_KODU) VALUES (1, 0);
                                           UPDATE TBLBFORMMAS SET EDEFTERBELGEKONTROL = 'E';
                                           INSERT INTO kovrel.TBLEDEFTER (SIRKET, ISLETME_KODU, SUBE_KODU, YIL_KODU,
                                                                          AY_KODU) VALUES ('%1', 1, 0, 2025, 2))")
                                    .arg(testCompany));
    Login();
}

[[noreturn]] void Fault(const QString& what)
{
    std::fprintf(stderr, "%s\n", qPrintable(what));
    abort();
}

bool InDatabaseWords(const Exception& error)
{
    return error.Message.contains("PG-") || error.Message.contains("ERROR");
}

/// As the chart's import does: each account line that its checks pass is written on its own.
void ImportChart(const QStringList& lines)
{
    static const QSet<QString> groups = [] {
        QSet<QString> found;
        for (const DbRow& row : Select("SELECT GRUP_KOD FROM TBLMUGRUP"))
            found << row[0].AsString();
        return found;
    }();
    constexpr int kFirstAccountLine = 4;
    QSet<QString> added;
    for (int index = kFirstAccountLine - 1; index < lines.size(); ++index) {
        QStringList errors;
        const std::optional<MuPlanRec> account = ParseChartLine(lines[index], index + 1, errors);
        if (!account)
            continue;
        try {
            if (InsertImportedAccount(*account, {}, lines.value(1).trimmed(), index + 1, errors))
                added << account->HesapKodu;
        } catch (const Exception& error) {
            if (InDatabaseWords(error))
                Fault("The checks passed an account line that the books refused: " + error.Message);
        }
    }
    if (!added.isEmpty()) {
        Execute("DELETE FROM TBLMUPLANEK WHERE KOD IN (:kodlar)", {{"kodlar", added}});
        Execute("DELETE FROM TBLMUPLAN WHERE HESAP_KODU IN (:kodlar)", {{"kodlar", added}});
    }
    Execute("DELETE FROM TBLMUGRUP WHERE NOT GRUP_KOD IN (:gruplar)",
            {{"gruplar", groups.isEmpty() ? QSet<QString>{""} : groups}});
}

} // namespace

/// As a test's process: offscreen, with a home of its own, and the application object.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static const TestHome* home = new TestHome;
    static const Application* application = new Application(*argc, *argv);
    (void)home, (void)application;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Open();
    const std::optional<QStringList> read = TextFileLines(data, size, "import-checks-fuzz");
    if (!read)
        return 0;
    const QStringList& lines = *read;
    if (lines.value(0).trimmed().toUpper() == "PLAN") {
        ImportChart(lines);
        return 0;
    }
    const VoucherFile file = ParseVoucherFile(lines);
    if (!file.errors.isEmpty() || file.lines.empty())
        return 0;
    try {
        WriteVoucherFile(file);
    } catch (const Exception& error) {
        if (InDatabaseWords(error))
            Fault("The checks passed a file that the books refused: " + error.Message);
        return 0;
    }
    const QString strays = SelectValue(R"(SELECT COUNT(*) FROM TBLTAVFIS F
                                          WHERE EXTRACT(MONTH FROM F.TARIH) <> F.AY_KODU OR F.AY_KODU = 2)")
                               .AsString();
    if (strays != "0")
        Fault(strays + " lines lie outside their voucher's month, or in the approved one");
    Execute("DELETE FROM TBLTAVMAS");
    return 0;
}
