/*
 * Writes what a window's controls show into a tab-separated text file. The form command registered
 * here reaches CreateTestFile(), which lets ExportFormControls() run only behind its checks. That
 * has CollectFormControls() walk the widget tree and sort what it finds, Read() turn each control
 * into a record, and WriteTestFile() lay the records out. kControlTable steers two of these steps:
 * Collect() keeps just the classes listed there, and Read() takes its branch from the same row.
 */
#include "reporting/dialogs/control_dump.h"

#include "core/lib/environment.h"
#include "core/session/installation.h"
#include "core/session/session.h"
#include "platform/settings.h"
#include "platform/turkish_text.h"
#include "platform/widgets/component.h"
#include "reporting/result/sheet_view.h"
#include "ui/controls/controls.h"
#include "ui/controls/input_box.h"
#include "ui/forms/base_form.h"
#include "ui/forms/form_extensions.h"
#include "ui/grid/grid_export.h"
#include "ui/grid/query_grid.h"
#include "ui/grid/string_grid.h"
#include "ui/workbook/worksheet.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QUuid>

#include <algorithm>

namespace tavelmor {

namespace {

enum class Shown { Caption, Text, Items, Lines, Checked, Data };

/// The classes that are kept, and what is read of each.
struct ControlKind {
    const char* className;
    Shown shown;
};

// Items is read from a combo box, a list widget or a TRadioGroup, and Data from a SheetView, a
// TKovrelGrid2 or a TStrGrid. A class entered under a kind that its widget does not fit is still
// written, with the value "Empty".
constexpr ControlKind kControlTable[] = {
    {"TGroupBox", Shown::Caption},     {"TTabSheet", Shown::Caption},      {"TKovBitButton", Shown::Caption},
    {"TDBCustomEdit", Shown::Text},    {"TKovEdit", Shown::Text},          {"TKovMaskEdit", Shown::Text},
    {"TPeriodEdit", Shown::Text},      {"TDateTimePicker", Shown::Text},   {"SheetView", Shown::Data},
    {"TKovCompGrid", Shown::Data},     {"TStrGrid", Shown::Data},          {"TKovrelGrid2", Shown::Data},
    {"TKovrelGrid", Shown::Data},      {"TRadioGroup", Shown::Items},      {"TKovComboBox", Shown::Items},
    {"TDBDistCombo", Shown::Items},    {"TListBox", Shown::Items},         {"TMemo", Shown::Lines},
    {"TKovCheckBox", Shown::Checked},  {"TKovDbCheckBox", Shown::Checked}, {"TRadioButton", Shown::Checked},
    {"TDBCheckListBox", Shown::Items}, {"TPanel", Shown::Caption},
};

constexpr const char* kCommandWord = "CREATETESTFILE";
constexpr const char* kInHouseSetting = "Kurulum/IcMusteriNo";
constexpr const char* kInHouseCustomer = "64085";
constexpr int kHeaderRule = 108, kGridRule = 93;
/// In place of a password, whatever its length.
constexpr const char* kHiddenText = "********";

const ControlKind* KindOf(const QString& className)
{
    for (const ControlKind& kind : kControlTable)
        if (className.compare(kind.className, Qt::CaseInsensitive) == 0)
            return &kind;
    return nullptr;
}

/// Filled with NUL characters, as the files compared with have always been; a longer text stays whole.
QString Filled(const QString& text, int width)
{
    // "TMemo" at width 30 gets 25 NULs.
    return text.size() >= width ? text : text + QString(width - text.size(), QChar(0));
}

QString ValueText(const QVariant& value)
{
    // QVariant would spell a boolean "true" or "false"; the file has capitals.
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? "True" : "False";
    return value.toString();
}

QStringList ItemsOf(QWidget& widget)
{
    QStringList items;
    if (const auto* combo = qobject_cast<QComboBox*>(&widget)) {
        for (int at = 0; at < combo->count(); ++at)
            items << combo->itemText(at);
    } else if (const auto* list = qobject_cast<QListWidget*>(&widget)) {
        for (int at = 0; at < list->count(); ++at)
            items << list->item(at)->text();
    } else if (const auto* group = dynamic_cast<TRadioGroup*>(&widget)) {
        items = group->Items();
    }
    return items;
}

// -1 when a combo box or list has no current item; Read() turns that into 0.
int ItemIndexOf(QWidget& widget)
{
    if (const auto* combo = qobject_cast<QComboBox*>(&widget))
        return combo->currentIndex();
    if (const auto* list = qobject_cast<QListWidget*>(&widget))
        return list->currentRow();
    if (const auto* group = dynamic_cast<TRadioGroup*>(&widget))
        return group->ItemIndex();
    return 0;
}

/// A row's cells, each followed by a tab; line breaks inside a cell become tabs too.
QStringList GridLines(const TStrGrid& grid)
{
    QStringList lines;
    for (int row = 0; row < grid.RowCount(); ++row) {
        QString line;
        // Column numbers start at 1 - FixedCols, so the fixed columns end at 0. With 2 fixed of 6
        // columns the loop runs from -1 to 4, which is all six.
        for (int col = 1 - grid.FixedCols(); col <= grid.ColCount() - grid.FixedCols(); ++col)
            line += grid.Cells(col, row) + '\t';
        // The pair goes first; otherwise a Windows line break would leave its carriage return in
        // the line.
        line.replace("\r\n", "\t").replace('\n', '\t');
        // Tabs count as white space, so a row of empty cells is dropped.
        if (!line.trimmed().isEmpty())
            lines << line;
    }
    return lines;
}

QString TemporaryTextFile()
{
    // The name is joined on directly, so GetTempDir() has to end with a separator.
    return GetTempDir() + QUuid::createUuid().toString(QUuid::WithBraces) + ".txt";
}

QStringList ExportedGridLines(TableView& grid)
{
    const QString file = TemporaryTextFile();
    ExportToFile(grid, file);
    // An export that left no file gives an empty list, and the grid is still written as a block
    // without rows.
    if (!QFile::exists(file))
        return {};
    QStringList lines = ReadTextFile(file).split("\r\n");
    // A single piece means that no CR LF was found, so the text is split again at bare line feeds.
    if (lines.size() == 1)
        lines = lines.front().split('\n');
    QFile::remove(file);
    // The break after the last row leaves an empty piece behind. Blank lines between rows stay.
    while (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

// Takes the text as formatted, so a changed number format shows up as a difference. Unlike in
// GridLines(), blank rows are kept and no tab follows the last cell.
QStringList SheetLines(const Worksheet& sheet)
{
    QStringList lines;
    for (int row = 1; row <= sheet.LastRow(); ++row) {
        QStringList cells;
        for (int col = 1; col <= sheet.LastCol(); ++col)
            cells << sheet.FormattedTextRC(row, col);
        lines << cells.join('\t');
    }
    return lines;
}

/// Depth first. A control without a name is left out with all that it holds; Qt's own inner widgets only pass their
/// children on.
void Collect(QWidget& widget, std::vector<std::pair<QString, QWidget*>>& found, bool top)
{
    // The window itself is walked even without a name but is never recorded. A form embedded in it
    // is not recorded either, yet its controls are.
    if (auto* component = dynamic_cast<Component*>(&widget)) {
        if (!top && component->Name().isEmpty())
            return;
        if (!top && !dynamic_cast<TBasisKovForm*>(&widget) && KindOf(component->ClassName()))
            found.emplace_back(component->ClassName(), &widget);
    }
    // Child widgets that are windows of their own, such as an open dialog, are not part of this
    // screen.
    for (QObject* child : widget.children())
        if (auto* inner = qobject_cast<QWidget*>(child); inner && !inner->isWindow())
            Collect(*inner, found, false);
}

// `className` must come from Collect(): the result of KindOf() is used without a null check.
// `holdsReport` is only ever set to true here, so the caller has to start it at false.
TExportVclInfo Read(const QString& className, QWidget& widget, bool& holdsReport)
{
    auto& component = dynamic_cast<Component&>(widget);
    TExportVclInfo info{.fControlClassName = className, .fControlName = component.Name()};
    switch (KindOf(className)->shown) {
    case Shown::Caption:
        info.fPropertyName = "Caption";
        info.fDisplayValue = component.GetCaption();
        break;
    case Shown::Text:
        info.fPropertyName = "Text";
        info.fDisplayValue = component.Text();
        // What a window hides as it is typed, a password, stays out of a file that anybody may read.
        if (const auto* edit = qobject_cast<const QLineEdit*>(&widget);
            edit && edit->echoMode() != QLineEdit::Normal && !edit->text().isEmpty())
            info.fDisplayValue = QString(kHiddenText);
        break;
    case Shown::Checked:
        info.fPropertyName = "Checked";
        if (const auto* button = qobject_cast<QAbstractButton*>(&widget))
            info.fDisplayValue = button->isChecked();
        break;
    case Shown::Items: {
        info.fPropertyName = "Items";
        info.fItems = ItemsOf(widget);
        // With nothing selected, -1 becomes 0 and the first item's text is the value. A list
        // without items keeps the default "Empty".
        const int index = std::max(0, ItemIndexOf(widget));
        if (index < info.fItems.size())
            info.fDisplayValue = info.fItems[index];
        break;
    }
    case Shown::Lines:
        info.fPropertyName = "Lines";
        // Qt separates the lines with a bare line feed; the file uses CR LF throughout.
        if (const auto* memo = qobject_cast<QPlainTextEdit*>(&widget))
            info.fDisplayValue = memo->toPlainText().split('\n').join("\r\n");
        break;
    case Shown::Data:
        info.fPropertyName = "Data";
        // A view without a sheet still counts as a report, with no rows.
        if (auto* sheet = dynamic_cast<SheetView*>(&widget)) {
            info.fDisplayValue = QString("Rapor Data");
            info.fGridData = sheet->Sheet() ? SheetLines(*sheet->Sheet()) : QStringList();
            holdsReport = true;
        } else if (className.compare("TKovrelGrid2", Qt::CaseInsensitive) == 0) {
            info.fDisplayValue = QString("Grid Data");
            info.fGridData = ExportedGridLines(dynamic_cast<TableView&>(widget));
        } else if (auto* grid = dynamic_cast<TStrGrid*>(&widget)) {
            info.fDisplayValue = QString("Grid Data");
            info.fGridData = GridLines(*grid);
        }
        break;
    }
    return info;
}

bool StartedForTestFiles()
{
    const QStringList arguments = QCoreApplication::arguments();
    // Skips the program's own name; the minimum keeps the start inside an empty list.
    return std::any_of(arguments.begin() + std::min<qsizetype>(1, arguments.size()), arguments.end(),
                       [](const QString& word) {
                           // QString::toUpper() ignores the locale, so the "i" of "createtestfile"
                           // becomes a plain "I" on a Turkish system too. The word is taken with
                           // or without a leading slash.
                           const QString upper = word.toUpper();
                           return upper == kCommandWord || upper == QString("/") + kCommandWord;
                       });
}

bool InHouse()
{
    // HasSession() comes first so that Session() is not asked before there is one.
    return HasSession() &&
           Session().MusteriNumarasi == Settings::User().Read(kInHouseSetting, kInHouseCustomer).AsString();
}

// Nothing refers to this object by name; constructing it is what ties the command to
// CreateTestFile().
const FormCommandHandler testFile(FormCommand::TestFile, [](TBasisKovForm& window) { CreateTestFile(window); });

} // namespace

QString TExportVclInfo::ToString() const
{
    // An empty value and one that was never read both come out as "Empty", so the file cannot tell
    // them apart.
    const QString value = ValueText(fDisplayValue);
    return Filled(fControlClassName, 30) + '\t' + Filled(fControlName, 30) + '\t' +
           Filled(value.isEmpty() ? "Empty" : value, 50);
}

void CreateTestFile(TBasisKovForm& window)
{
    // The main data module's own windows are the host's, not a screen of a module.
    if (window.GetMainForm() && StartedForTestFiles() && InHouse())
        ExportFormControls(window);
}

TExportVclInfoList CollectFormControls(QWidget& window, bool& holdsReport)
{
    std::vector<std::pair<QString, QWidget*>> found;
    Collect(window, found, true);
    // Stable, so controls of one class stay in tree order and two files of the same screen can be
    // compared line by line.
    std::stable_sort(found.begin(), found.end(), [](const auto& left, const auto& right) {
        return left.first.compare(right.first, Qt::CaseInsensitive) < 0;
    });
    TExportVclInfoList controls;
    for (const auto& [className, widget] : found)
        controls.push_back(Read(className, *widget, holdsReport));
    return controls;
}

QString ExportFormControls(TBasisKovForm& window)
{
    bool holdsReport = false;
    // Read before the name is asked for, so the file holds the screen as it was when the command
    // came, and a window with nothing to keep raises no question.
    const TExportVclInfoList controls = CollectFormControls(window, holdsReport);
    if (controls.empty())
        return {};
    const TOnayliVer version = Session().OnayliVer;
    const QString folder = Session().GetInstallation().KokDizin + "TestFiles/" +
                           QString("%1_%2_%3").arg(version.Major).arg(version.Minor).arg(version.Release);
    // Done before the question, so the folder exists even after a cancel.
    QDir().mkpath(folder);
    const std::optional<QString> answer = AskText("Test Dosya İsmini Giriniz ", window.GetCaption());
    if (!answer)
        return {};
    // A slash in the answer would name a subfolder that does not exist. "Stok/Cari" for a window
    // with a report becomes "Stok_Cari_Report.txt".
    const QString file = folder + '/' + QString(*answer).replace('/', '_') + (holdsReport ? "_Report" : "") + ".txt";
    WriteTestFile(controls, file);
    return file;
}

void WriteTestFile(const TExportVclInfoList& controls, const QString& fileName)
{
    QStringList lines{Filled("Class Adı", 30) + '\t' + Filled("Kontol Adı", 30) + '\t' + Filled("Deger", 50),
                      QString(kHeaderRule, '-')};
    for (const TExportVclInfo& control : controls) {
        // Tests whether there is grid data at all, not whether it has rows: an empty grid still
        // gets its block.
        if (!control.fGridData) {
            lines << control.ToString();
            continue;
        }
        // A grid of 3 rows adds 6 lines: a blank one, its heading, the rows and the rule.
        lines << QString() << control.ToString() << *control.fGridData << QString(kGridRule, '-');
    }
    WriteFileBytes(fileName, EncodeText(lines.join("\r\n") + "\r\n", TextEncoding::Windows1254));
}

} // namespace tavelmor
