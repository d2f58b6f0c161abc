// A declaration's draft as another user of the books saved it, opened in the window of its version, on a company of
// the tests' server: the window reads the draft into its fields and grids, writes the declaration's file, which runs
// its checks first, and saves the draft again. An input is a line that names the version, of those that the
// register offers and a window serves, as "KDV1_45", and then the draft. Whatever the draft holds, what the window
// tells is in the program's words: never a database's or a program's own. With TAVELMOR_FUZZ_SEED set to a folder, the
// program writes there, for each version, the draft that its window saves with the taxpayer's identity filled and a row
// in each grid, and stops.
//
// The books need the tests' support: configure with -DBUILD_TESTING=ON for this fuzzer.

#include "core/db/sql.h"
#include "core/session/login.h"
#include "core/session/session.h"
#include "declarations/framework/declaration_factory.h"
#include "declarations/framework/declaration_form.h"
#include "declarations/framework/declaration_types.h"
#include "host/administration.h"
#include "platform/errors.h"
#include "platform/message_box.h"
#include "platform/table/table_view.h"
#include "platform/widgets/application.h"
#include "platform/widgets/file_dialogs.h"
#include "support/message_log.h"
#include "support/test_database.h"
#include "support/test_home.h"
#include "ui/forms/program_context.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace tavelmor;

namespace {

constexpr char kTaxOffice[] = "034251";

[[noreturn]] void Fault(const QString& what)
{
    std::fprintf(stderr, "%s\n", qPrintable(what));
    std::abort();
}

/// Answers no to every question, and fails on a notice in a database's or a program's own words.
class Presenter : public MessagePresenter {
public:
    Answer Present(const Notice& notice) override
    {
        if (IsRaw(notice.text))
            Fault("The window told in words not its own: " + Describe(notice));
        return notice.IsQuestion() ? Answer::No : Answer::Ok;
    }
};

struct Stored {
    TBeyannameTipi tipi;
    QString surum;
    QString number;

    /// The version's name in an input: "KDV1_45".
    QString Name() const
    {
        const QString code = BeyannameTipiBilgisi(tipi).kodVerOnEki;
        return QString("%1_%2").arg(code.isEmpty() ? QString::number(int(tipi)) : code, surum);
    }
};

TestDatabase& Books()
{
    static TestDatabase* database = [] {
        auto* made = new TestDatabase;
        FoundTestCompany(*made);
        return made;
    }();
    return *database;
}

/// One declaration of March for each version that has a window, stored as the register stores a new one.
const QList<Stored>& Declarations()
{
    static const QList<Stored> stored = [] {
        static TG_VClass* session =
            OpenSession(Books().Settings(), testCompany, headOfficeBranch, firstAdministrator).release();
        AttachSession(session);
        session->SetModulNo(kOwnMessageModule);
        Books().AsSession().Execute(
            QString("INSERT INTO TBLBYNVERGIDAIRE (VDKOD, VDIL, VDAD) VALUES ('%1', 'İSTANBUL', 'BEŞİKTAŞ')")
                .arg(kTaxOffice));
        QList<Stored> made;
        for (const BeyannameTipiRow& family : BeyannameTipleri()) {
            for (const QString& surum : family.surumler) {
                const DeclarationVersion* version = DeclarationVersion::Find(family.tipi, surum);
                if (!version || !version->WindowMaker())
                    continue;
                const int donemTipi = family.donemTipleri.value(0).value;
                const bool quarterly = !family.donemSecilir && donemTipi == 1;
                const QString number = QString::number(made.size() + 1).rightJustified(15, u'0');
                Books().AsSession().Execute(
                    QString("INSERT INTO TBLBEYANNAME (BEYANNAMENO, BEYANNAMETIPI, SURUM, BAS_YIL, BAS_AY, BIT_YIL, "
                            "BIT_AY, DONEM, DONEMTIPI, VERGIDAIRENO, DURUM) "
                            "VALUES ('%1', %2, '%3', 2025, %4, 2025, 3, %5, %6, '%7', 0)")
                        .arg(number)
                        .arg(int(family.tipi))
                        .arg(surum)
                        .arg(family.donemSecilir || quarterly ? 1 : 3)
                        .arg(family.donemSecilir ? 1 : 0)
                        .arg(donemTipi)
                        .arg(kTaxOffice));
                made << Stored{family.tipi, surum, number};
            }
        }
        if (made.isEmpty())
            Fault("No version of a declaration has a window");
        return made;
    }();
    return stored;
}

TFrmBeyannameBase* Open(const Stored& declaration)
{
    TBasisKovForm* window = TBeyannameFactory::GetBeyannameForm({.module = 12, .program = 319},
                                                                TBeyannameBaseData::Read(declaration.number));
    return dynamic_cast<TFrmBeyannameBase*>(window);
}

void Discard(TFrmBeyannameBase* window)
{
    const QPointer<TFrmBeyannameBase> open = window;
    if (open)
        open->Close();
    delete open.data();
    // What the window left to the event loop, which a user's program runs between one window and the next.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString FilePath()
{
    return QDir::temp().filePath(QString("declaration-draft-fuzz-%1.xml").arg(QCoreApplication::applicationPid()));
}

/// The draft that each version's window saves with the taxpayer's identity filled and a row in each grid.
void WriteSeeds(const QString& folder)
{
    QDir().mkpath(folder);
    for (qsizetype index = 0; index < Declarations().size(); ++index) {
        const Stored& declaration = Declarations()[index];
        TFrmBeyannameBase* window = Open(declaration);
        if (!window)
            continue;
        const std::pair<const char*, const char*> identity[] = {{"txtVergiKimlikNo", "1234567890"},
                                                                {"txtSoyadi", "Deniz Ticaret"},
                                                                {"txtIrtibatTel__1", "216"},
                                                                {"txtIrtibatTel__2", "5550000"},
                                                                {"txtDuzenlemeVergiKNo", "1234567890"},
                                                                {"txtDuzenlemeSoyadi", "Deniz Ticaret"},
                                                                {"txtDuzenlemeTelNo__1", "216"},
                                                                {"txtDuzenlemeTelNo__2", "5550000"},
                                                                {"txtEposta", "muhasebe@deniz.com.tr"}};
        for (const auto& [name, value] : identity) {
            if (Component* field = window->FindComponent(name))
                field->SetText(value);
        }
        // A row in each grid, whose cells take what a typed "1" gives them.
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            auto* grid = dynamic_cast<TableView*>(widget);
            if (!grid)
                continue;
            const int record = grid->AppendRecord();
            for (int column = 0; column < grid->ColumnCount(); ++column) {
                if (grid->CanEditCell(column, record))
                    Guarded([&] { grid->InputCell(column, record, "1"); });
            }
        }
        Guarded([&] { window->Kaydet(); });
        const QByteArray draft =
            SelectValue("SELECT FORMDATA FROM TBLBEYANNAMETASLAK WHERE BEYANNAMENO = :no", {{"no", declaration.number}})
                .AsBytes();
        Discard(window);
        QFile file(QDir(folder).filePath(declaration.Name()));
        const QByteArray input = declaration.Name().toUtf8() + '\n' + draft;
        if (!draft.isEmpty() && (!file.open(QIODevice::WriteOnly) || file.write(input) != input.size()))
            std::abort();
    }
}

} // namespace

/// Each opening of a window leaves the address sanitizer new stacks of allocations to record, some megabytes an
/// input, though the heap stays as it was; a fault's report keeps its own stack without them.
extern "C" const char* __asan_default_options()
{
    return "malloc_context_size=0";
}

/// As a test's process: offscreen, with a home of its own, and the application object.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static const TestHome* home = new TestHome;
    static const Application* application = new Application(*argc, *argv);
    static Presenter presenter;
    (void)home, (void)application;
    SetMessagePresenter(&presenter);
    SetFilePresenter([](const FileRequest&) { return FilePath(); });
    if (const char* seeds = std::getenv("TAVELMOR_FUZZ_SEED")) {
        WriteSeeds(QString::fromLocal8Bit(seeds));
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype end = input.indexOf('\n');
    const QString name = QString::fromUtf8(input.left(end));
    const auto declaration = std::ranges::find(Declarations(), name, &Stored::Name);
    if (end < 0 || declaration == Declarations().end())
        return 0;
    Execute("DELETE FROM TBLBEYANNAMETASLAK");
    Execute("INSERT INTO TBLBEYANNAMETASLAK (BEYANNAMENO, FORMDATA) VALUES (:no, :taslak)",
            {{"no", declaration->number}, {"taslak", Variant(input.mid(end + 1))}});
    TFrmBeyannameBase* window = Open(*declaration);
    if (!window)
        return 0;
    Guarded([&] { window->XmlKaydet(); });
    Guarded([&] { window->Kaydet(); });
    Discard(window);
    QFile::remove(FilePath());
    Execute("UPDATE TBLBEYANNAME SET DURUM = 0");
    return 0;
}
