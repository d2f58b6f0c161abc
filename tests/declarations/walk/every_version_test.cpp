#include "declarations/framework/declaration_factory.h"
#include "declarations/framework/declaration_form.h"
#include "declarations/framework/grids/declaration_grid.h"
#include "declarations/walk/register_walk.h"
#include "platform/table/table_view.h"
#include "platform/turkish_text.h"
#include "platform/widgets/file_dialogs.h"
#include "platform/widgets/focus.h"
#include "platform/widgets/user_input.h"
#include "support/company_fixture.h"
#include "support/dialog_script.h"

#include <QDate>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <cstdio>
#include <optional>

// Every version that the register offers and a family has registered is opened from the register, as a user opens it,
// on empty and on the sample books; what its table marks required is filled, and its file is written. The walk is
// driven by the type table and the factory, so a version added later is walked with no change here.
//
// What to fill comes from the version's own table alone: its required rows, a field's value or a grid's row, and the
// check rows of its descriptor. A version that refuses its file with them is a fault of its table or of its rules.

namespace tavelmor {
namespace {

constexpr char kCitizenNumber[] = "12345678901";
/// Turkish capitals that ISO-8859-9 holds and Latin-1 does not, so that the file's encoding shows in its bytes.
constexpr char16_t kSurname[] = u"\u00d6RNEK T\u0130CARET \u015e\u0130RKET\u0130";

/// A value that a field of that row takes: of its kind, within its length.
QString ValueFor(const FieldRow& row, const TBeyannameBaseData& data)
{
    const auto fit = [&](QString text) { return row.maxLength > 0 ? text.left(row.maxLength) : text; };
    switch (row.kind) {
    case ValueKind::Integer: return fit(QString(row.maxLength > 0 ? row.maxLength : 1, u'1'));
    case ValueKind::Amount:
    case ValueKind::Rate:
    case ValueKind::Quantity:
    case ValueKind::ExchangeRate: return "1";
    case ValueKind::Date: return data.GetBasTar().toString("dd.MM.yyyy");
    case ValueKind::Check: return "on";
    case ValueKind::Choice: return "#0";
    case ValueKind::Text: break;
    }
    return fit(QString::fromUtf16(kSurname));
}

class EveryVersion : public RegisterWalk, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        RegisterWalk::SetUp();
        if (GetParam()) {
            Books().AddSampleBooks(testCompany);
            LoginAs();
        }
        SetFilePresenter([this](const FileRequest& request) {
            proposed = request.FileName;
            return answer;
        });
    }
    void TearDown() override
    {
        SetFilePresenter({});
        RegisterWalk::TearDown();
    }

    /// Types a cell as the user does: into the cell, or, for a column whose value is one of a list that the window
    /// keeps, by the cell's button and the box that it opens, where `value` picks the entry ("#0": the first).
    static void EnterCell(DeclarationGrid& grid, int record, const QString& column, const QString& value)
    {
        const ColumnRow* row = grid.Row().columns.Find(column);
        ASSERT_TRUE(row) << qPrintable(column) << ": no such column";
        if (row->choiceBox.isEmpty()) {
            try {
                grid.View().InputCell(column, record, value);
            } catch (const std::exception& refused) {
                ADD_FAILURE() << qPrintable(column) << " refuses " << qPrintable(value) << ": " << refused.what();
            }
            return;
        }
        InNextDialog([value](TBasisKovForm& box) {
            box.FindComponent("edtCombo")->Input(value);
            ClickComponent(*box.FindComponent("btnTamam"));
        });
        grid.View().ClickCellButton(column, record);
        EXPECT_FALSE(grid.View().TextAt(column, record).isEmpty()) << qPrintable(column) << ": nothing chosen";
    }

    /// Fills what the version's table requires, as a user does: types each field, and adds each grid's row by the
    /// grid's own button and types its cells. Then what the descriptor's checks ask for.
    static void FillRequired(TFrmBeyannameBase& window)
    {
        const VersionDescriptor& descriptor = *window.Descriptor();
        for (const RequiredRow& required : descriptor.required) {
            SCOPED_TRACE(qPrintable(required.target));
            if (!required.IsGridRow()) {
                auto* control = window.Find<Control>(required.target);
                ASSERT_TRUE(control) << "no such field";
                EXPECT_TRUE(control->Enabled());
                control->Input(required.value);
                continue;
            }
            DeclarationGrid* grid = window.Grid(required.target);
            ASSERT_TRUE(grid) << "no such grid";
            TableView& view = grid->View();
            if (required.fixedRow < 0) {
                Component* add = window.FindComponent("bgb" + required.target + ".btnAddRow");
                ASSERT_TRUE(add) << "the grid has no add-row button";
                const int rows = view.RecordCount();
                ClickComponent(*add);
                ASSERT_EQ(view.RecordCount(), rows + 1);
            } else {
                ASSERT_LT(required.fixedRow, view.RecordCount()) << "the grid has no such row";
            }
            const int record = view.RecordOfRow(required.fixedRow < 0 ? view.RecordCount() - 1 : required.fixedRow);
            for (const auto& [column, value] : required.cells)
                EnterCell(*grid, record, column, value);
        }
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

    /// Writes the file as the menu does; what the window told when it wrote none.
    std::optional<QString> Write(TFrmBeyannameBase& window, const QString& path)
    {
        answer = path;
        proposed.clear();
        messages.unclaimed.clear();
        ClickComponent(*window.FindComponent("mniXMLKaydet"));
        if (QFile::exists(path) && messages.unclaimed.isEmpty())
            return std::nullopt;
        if (messages.unclaimed.isEmpty())
            return "nothing written, nothing told";
        const QString told = Describe(messages.unclaimed.first());
        messages.unclaimed.clear();
        const FocusScope* scope = FocusScope::Of(&window);
        const Control* focus = scope ? scope->ActiveControl() : nullptr;
        return told + (focus ? " (at " + focus->Name() + ")" : QString());
    }

    QString answer;
    QString proposed;
    QTemporaryDir folder;
};

/// What a written file says of itself.
struct Written {
    QString encoding;
    QString root;
    QString kodVer;
    /// The taxpayer's numbers in its head.
    QString vergiNo;
    QString tcKimlikNo;
    /// Whether its head gives the taxpayer's title.
    bool soyadi = false;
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
            written.soyadi = written.soyadi ||
                             (path.size() == 4 && path[1] == "genel" && path[2] == "mukellef" && path[3] == "soyadi");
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
    if (written.soyadi && !bytes.contains(InLatin5(QString::fromUtf16(kSurname))))
        return "it does not hold the taxpayer's title in the Turkish code page";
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
        FillRequired(*window);
        // The taxpayer's title in capitals that only the Turkish code page holds, so that the encoding shows.
        window->Find<Control>("txtSoyadi")->Input(QString::fromUtf16(kSurname));
        const QString path = folder.filePath(number + ".xml");
        if (const std::optional<QString> refused = Write(*window, path))
            ADD_FAILURE() << qPrintable(offered.Name()) << " not written: " << qPrintable(*refused);
        else
            ++written;
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            const Written written = Read(bytes);
            const BeyannameTipiRow& family = BeyannameTipiBilgisi(offered.tipi);
            EXPECT_EQ(FileFaults(bytes, written, family).toStdString(), "");
            // Tax office, the taxpayer's number as the file gives it, the version's code, the period's first and last
            // days.
            const QString identity = written.vergiNo.isEmpty() ? written.tcKimlikNo : written.vergiNo;
            const QString name = QString("%1_%2_%3_%4-%5")
                                     .arg(kTaxOffice, identity, version->Descriptor().FileCode(),
                                          window->Data().GetBasTar().toString("ddMMyyyy"),
                                          window->Data().GetBitTar().toString("ddMMyyyy"));
            EXPECT_TRUE(QRegularExpression("^" + name + "(\\.xml)?$").match(QFileInfo(proposed).fileName()).hasMatch())
                << qPrintable(proposed) << " is not " << qPrintable(name);
        }
        Discard(open.data());
    }
    std::printf("%d versions opened from the register, %d of them written\n", walked, written);
    // Every family that the register offers for a new declaration has a version with a window.
    for (const BeyannameTipiRow& family : BeyannameTipleri()) {
        if (family.yeniKayittaSunulur)
            EXPECT_TRUE(std::ranges::any_of(DeclarationVersion::Of(family.tipi), &DeclarationVersion::WindowMaker))
                << qPrintable(GetBeyannameTipiText(family.tipi));
    }
    EXPECT_EQ(written, walked);
}

INSTANTIATE_TEST_SUITE_P(Books, EveryVersion, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Samples" : "Empty"; });

} // namespace
} // namespace tavelmor
