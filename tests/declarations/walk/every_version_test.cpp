#include "declarations/framework/declaration_factory.h"
#include "declarations/framework/declaration_form.h"
#include "platform/widgets/file_dialogs.h"
#include "platform/widgets/focus.h"
#include "platform/widgets/user_input.h"
#include "support/company_fixture.h"
#include "ui/forms/form_registry.h"

#include <QDate>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <cstdio>
#include <optional>

// Every version that the register offers and a family has registered is opened from the register, as a user opens it,
// on empty and on the sample books; what its checks ask for is filled, and its file is written. The walk is driven by
// the type table and the factory, so a version added later is walked with no change here.
//
// What to fill comes from the version's own table: the check rows of its descriptor, and, where a family's own check
// refuses and leads the user to a field, that field's row, whose kind says what a valid value looks like.

namespace tavelmor {
namespace {

constexpr char kTaxOffice[] = "034251";
constexpr char kTaxNumber[] = "1234567890";
constexpr char kCitizenNumber[] = "12345678901";
/// Turkish capitals that ISO-8859-9 holds and Latin-1 does not, so that the file's encoding shows in its bytes.
constexpr char16_t kSurname[] = u"\u00d6RNEK T\u0130CARET \u015e\u0130RKET\u0130";

/// A version of a family, as the register offers it.
struct Offered {
    TBeyannameTipi tipi;
    QString surum;
    QString Name() const { return GetBeyannameTipiText(tipi) + " " + surum; }
};

QList<Offered> OfferedVersions()
{
    QList<Offered> offered;
    for (const BeyannameTipiRow& family : BeyannameTipleri()) {
        for (const QString& surum : family.surumler)
            offered << Offered{family.tipi, surum};
    }
    return offered;
}

/// A value that a field of that row takes: of its kind, within its length.
QString ValueFor(const FieldRow& row, const TBeyannameBaseData& data)
{
    const auto fit = [&](QString text) { return row.maxLength > 0 ? text.left(row.maxLength) : text; };
    switch (row.kind) {
    case ValueKind::Integer: return fit(QString(row.maxLength > 0 ? row.maxLength : 1, u'1'));
    case ValueKind::Amount:
    case ValueKind::Rate:
    case ValueKind::Quantity: return "1";
    case ValueKind::Date: return data.GetBasTar().toString("dd.MM.yyyy");
    case ValueKind::Check: return "on";
    case ValueKind::Choice: return "#0";
    case ValueKind::Text: break;
    }
    return fit(QString::fromUtf16(kSurname));
}

class EveryVersion : public CompanyTest, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        if (GetParam()) {
            Books().AddSampleBooks(testCompany);
            LoginAs();
        }
        Sql(QString("INSERT INTO TBLBYNVERGIDAIRE (VDKOD, VDIL, VDAD) VALUES ('%1', 'İSTANBUL', 'BEŞİKTAŞ') "
                    "ON CONFLICT DO NOTHING")
                .arg(kTaxOffice));
        SetFilePresenter([this](const FileRequest& request) {
            proposed = request.FileName;
            return answer;
        });
    }
    void TearDown() override
    {
        SetFilePresenter({});
        delete register_;
        CompanyTest::TearDown();
    }

    /// A declaration of March (of the first quarter, of the first provisional period), stored as the register
    /// stores a new one.
    QString Store(const Offered& offered)
    {
        const BeyannameTipiRow& family = BeyannameTipiBilgisi(offered.tipi);
        const int donemTipi = family.donemTipleri.value(0).value;
        const bool quarterly = !family.donemSecilir && donemTipi == 1;
        const QString number = QString::number(++stored_).rightJustified(15, u'0');
        Sql(QString(
                "INSERT INTO TBLBEYANNAME (BEYANNAMENO, BEYANNAMETIPI, SURUM, BAS_YIL, BAS_AY, BIT_YIL, BIT_AY, "
                "DONEM, DONEMTIPI, VERGIDAIRENO, DURUM) VALUES ('%1', %2, '%3', 2025, %4, 2025, %5, %6, %7, '%8', 0)")
                .arg(number)
                .arg(int(offered.tipi))
                .arg(offered.surum)
                .arg(family.donemSecilir || quarterly ? 1 : 3)
                .arg(3)
                .arg(family.donemSecilir ? 1 : 0)
                .arg(donemTipi)
                .arg(kTaxOffice));
        return number;
    }

    /// The declaration's window, opened by "Beyanname Görüntüle" of the register; null when it opened none.
    TFrmBeyannameBase* OpenFromRegister(const QString& number)
    {
        if (!register_)
            register_ = ProgramRegistration::Find("TfBeyannameKayit")->Run({.module = 12, .program = 319}, false);
        if (!register_)
            return nullptr;
        register_->Activate();
        if (!EnterValue(*register_->FindComponent("BEYANNAMENO"), number))
            return nullptr;
        ClickComponent(*register_->FindComponent("BynGoruntule"));
        return dynamic_cast<TFrmBeyannameBase*>(TBasisKovForm::Active());
    }

    /// The identity that every declaration carries: a company that prepares its own declaration.
    static void FillIdentity(TFrmBeyannameBase& window)
    {
        const std::pair<const char*, QString> fields[] = {
            {"txtVergiKimlikNo", kTaxNumber},
            {"txtSoyadi", QString::fromUtf16(kSurname)},
            {"txtIrtibatTel__1", "312"},
            {"txtIrtibatTel__2", "5550101"},
            {"txtDuzenlemeVergiKNo", kTaxNumber},
            {"txtDuzenlemeSoyadi", QString::fromUtf16(kSurname)},
            {"txtDuzenlemeTelNo__1", "312"},
            {"txtDuzenlemeTelNo__2", "5550101"},
            // The preparer's group that several families add.
            {"txtBynDuzTCKimlikNo", kCitizenNumber},
            {"txtBynDuzSoyadi", "YILMAZ"},
            {"txtBynDuzAdi", "AHMET"},
            {"txtBynDuzTelNo__1", "312"},
            {"txtBynDuzTelNo__2", "5550102"},
        };
        for (const auto& [name, value] : fields) {
            if (auto* control = window.Find<Control>(name); control && control->Enabled())
                control->Input(value);
        }
    }

    /// Fills what the descriptor's checks ask for.
    static void FillChecked(TFrmBeyannameBase& window)
    {
        const VersionDescriptor& descriptor = *window.Descriptor();
        for (const CheckRow& check : descriptor.checks) {
            if (check.target.contains(u'.'))
                continue;
            auto* control = window.Find<Control>(check.target);
            const FieldRow* row = descriptor.fields.Find(check.target);
            if (!control || !control->Text().trimmed().isEmpty())
                continue;
            if (check.kind == CheckRow::IdentityPair)
                control->Input(kCitizenNumber);
            else if (check.kind == CheckRow::Required && row)
                control->Input(ValueFor(*row, window.Data()));
        }
    }

    /// What came of writing a file: nothing when it was written, else the refusal that filling could not meet.
    struct Refusal {
        QString told;
        /// A message of the catalogue, in the program's own words, that leads the user on.
        bool clear = false;
    };

    /// Writes the file as the menu does, filling each field that a check leads to, and filing an empty declaration
    /// as one with nothing to declare where the family offers that.
    std::optional<Refusal> Write(TFrmBeyannameBase& window, const QString& path)
    {
        answer = path;
        QString last;
        for (int tries = 0; tries < 30; ++tries) {
            proposed.clear();
            messages.unclaimed.clear();
            ClickComponent(*window.FindComponent("mniXMLKaydet"));
            if (QFile::exists(path) && messages.unclaimed.isEmpty())
                return std::nullopt;
            if (messages.unclaimed.isEmpty())
                return Refusal{"nothing written, nothing told"};
            const Notice notice = messages.unclaimed.first();
            messages.unclaimed.clear();
            const QString told = Describe(notice);
            const FocusScope* scope = FocusScope::Of(&window);
            Control* focus = scope ? scope->ActiveControl() : nullptr;
            const FieldRow* row = focus ? window.Descriptor()->fields.Find(focus->Name()) : nullptr;
            if (row && !row->computed && told != last) {
                last = told;
                focus->Input(ValueFor(*row, window.Data()));
                continue;
            }
            TKovCheckBox& nothing = window.chkBeyanEdilecekBilgimYok;
            if (nothing.Enabled() && nothing.Visible() && !nothing.Checked() && told != last) {
                last = told;
                nothing.SetChecked(true);
                continue;
            }
            return Refusal{told + (focus ? " (at " + focus->Name() + ")" : QString()),
                           notice.source.number != 0 && !IsRaw(notice.text)};
        }
        return Refusal{"still refused: " + last};
    }

    QString answer;
    QString proposed;
    QTemporaryDir folder;

private:
    QPointer<TBasisKovForm> register_;
    int stored_ = 0;
};

/// What a written file says of itself.
struct Written {
    QString encoding;
    QString root;
    QString kodVer;
    /// The taxpayer's numbers in its head.
    QString vergiNo;
    QString tcKimlikNo;
    QString error;
};

Written Read(const QByteArray& bytes)
{
    Written written;
    QXmlStreamReader reader(bytes);
    QStringList path;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartDocument: written.encoding = reader.documentEncoding().toString(); break;
        case QXmlStreamReader::StartElement:
            if (path.isEmpty()) {
                written.root = reader.name().toString();
                written.kodVer = reader.attributes().value("kodVer").toString();
            }
            path << reader.name().toString();
            break;
        case QXmlStreamReader::EndElement: path.removeLast(); break;
        case QXmlStreamReader::Characters:
            if (path.size() == 4 && path[1] == "genel" && path[2] == "mukellef") {
                if (path[3] == "vergiNo")
                    written.vergiNo = reader.text().toString().trimmed();
                else if (path[3] == "tcKimlikNo")
                    written.tcKimlikNo = reader.text().toString().trimmed();
            }
            break;
        default: break;
        }
    }
    if (reader.hasError())
        written.error = reader.errorString();
    return written;
}

/// What is wrong with a written file: not well formed, not in ISO-8859-9, or not of its family's root and code.
QString FileFaults(const QByteArray& bytes, const Written& written, const BeyannameTipiRow& family)
{
    if (!written.error.isEmpty())
        return "not well formed: " + written.error;
    if (written.encoding.compare(QLatin1String("ISO-8859-9"), Qt::CaseInsensitive) != 0)
        return "declared in " + written.encoding;
    // The taxpayer's capitals stand as single bytes of the Turkish code page, never as UTF-8.
    if (bytes.contains("\xc4\xb0") || bytes.contains("\xc5\x9e"))
        return "it holds UTF-8";
    if (written.root != "beyanname")
        return "its root is " + written.root;
    if (!family.kodVerOnEki.isEmpty() && !written.kodVer.startsWith(family.kodVerOnEki + "_"))
        return "its kodVer is " + written.kodVer;
    return {};
}

TEST_P(EveryVersion, OpensFromTheRegisterAndWritesItsFile)
{
    int walked = 0;
    int written = 0;
    for (const Offered& offered : OfferedVersions()) {
        const DeclarationVersion* version = DeclarationVersion::Find(offered.tipi, offered.surum);
        // A version that the register offers without a window opens nothing there; it is not one of the walk's.
        if (!version || !version->WindowMaker())
            continue;
        SCOPED_TRACE(qPrintable(offered.Name()));
        const QString number = Store(offered);
        TFrmBeyannameBase* window = OpenFromRegister(number);
        if (!window) {
            ADD_FAILURE() << "the register opens no window";
            messages.unclaimed.clear();
            continue;
        }
        ++walked;
        const QPointer<TFrmBeyannameBase> open = window;
        EXPECT_EQ(window->Descriptor(), &version->Descriptor());
        FillIdentity(*window);
        FillChecked(*window);
        const QString path = folder.filePath(number + ".xml");
        if (const std::optional<Refusal> refused = Write(*window, path)) {
            // A family's own rule that no row of its table can meet is listed; anything else is a fault.
            EXPECT_TRUE(refused->clear) << qPrintable(refused->told);
            std::printf("%s: not written: %s\n", qPrintable(offered.Name()), qPrintable(refused->told));
        } else {
            ++written;
        }
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            const Written written = Read(bytes);
            const BeyannameTipiRow& family = BeyannameTipiBilgisi(offered.tipi);
            EXPECT_EQ(FileFaults(bytes, written, family).toStdString(), "");
            // Tax office, the taxpayer's number as the file gives it, the family's code, the period's first and last
            // days.
            const QString identity = written.vergiNo.isEmpty() ? written.tcKimlikNo : written.vergiNo;
            const QString name =
                QString("%1_%2_%3_\\d+_%4-%5")
                    .arg(kTaxOffice, identity, family.kodVerOnEki, window->Data().GetBasTar().toString("ddMMyyyy"),
                         window->Data().GetBitTar().toString("ddMMyyyy"));
            EXPECT_TRUE(QRegularExpression("^" + name + "(\\.xml)?$").match(QFileInfo(proposed).fileName()).hasMatch())
                << qPrintable(proposed) << " is not " << qPrintable(name);
        }
        messages.AnswerNext(Answer::No);
        if (open)
            open->Close();
        delete open.data();
        messages.unclaimed.clear();
        messages.questions.clear();
        messages.answers.clear();
    }
    std::printf("%d versions opened from the register, %d of them written\n", walked, written);
    // Every family that the register offers for a new declaration has a version with a window.
    for (const BeyannameTipiRow& family : BeyannameTipleri()) {
        if (family.yeniKayittaSunulur)
            EXPECT_TRUE(std::ranges::any_of(DeclarationVersion::Of(family.tipi), &DeclarationVersion::WindowMaker))
                << qPrintable(GetBeyannameTipiText(family.tipi));
    }
    EXPECT_GT(written, 0);
}

INSTANTIATE_TEST_SUITE_P(Books, EveryVersion, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Samples" : "Empty"; });

} // namespace
} // namespace tavelmor
