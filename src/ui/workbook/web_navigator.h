#pragma once

#include "ui/workbook/workbook.h"

#include <QJsonArray>

#include <optional>

namespace tavelmor {

// The two JSON documents by which the web report portal shows a result. The first row of the first sheet names the
// columns; `columns`, when given, is sent in place of their descriptions.

QString ExportToWebNavigatorTemplate(const TRaporBook& book, const std::optional<QJsonArray>& columns = {});
/// One object for each row of every sheet below the headings. The text is plain ASCII: other letters are escaped.
QString ExportToWebNavigatorData(const TRaporBook& book, const std::optional<QJsonArray>& columns = {});

} // namespace tavelmor
