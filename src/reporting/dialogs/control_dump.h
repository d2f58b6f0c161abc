#pragma once

// Keeps what a window's controls show in a text file, so that an in-house test can compare a screen with an earlier
// one. Ctrl+Shift+F12 writes it, when the program was started with the word CREATETESTFILE.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace tavelmor {

class TBasisKovForm;

/// One control of the file.
struct TExportVclInfo {
    QString fControlClassName;
    QString fControlName;
    QVariant fDisplayValue = QString("Empty");
    QString fPropertyName;
    QStringList fItems;
    /// Only for grids and workbooks.
    std::optional<QStringList> fGridData;

    /// The class, the name and the value, each filled to its width.
    QString ToString() const;
};

using TExportVclInfoList = std::vector<TExportVclInfo>;

/// Runs `ExportFormControls` only for the in-house installation, started with the word.
void CreateTestFile(TBasisKovForm& window);
/// The controls of the table, by class; empty when the window has none.
TExportVclInfoList CollectFormControls(QWidget& window, bool& holdsReport);
/// Asks for the file's name under the installation's test folder, and writes it. Returns the file, or empty when the
/// window has no control to keep or the user cancelled.
QString ExportFormControls(TBasisKovForm& window);
void WriteTestFile(const TExportVclInfoList& controls, const QString& fileName);

} // namespace tavelmor
