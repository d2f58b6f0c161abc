#pragma once

#include "declarations/pages/definition.h"

#include <QStringList>

namespace tavelmor::pages {

/// Shows a definition's own code list (`BynRehber`: its captions in "Cols", its rows' values in "Alanlar", each
/// separated by ";") and closes on the line the user clicks. The values of that line, as many as there are columns;
/// empty when the window was closed without a choice. A row without values is not offered.
QStringList ChooseFromDefinitionList(const DefinitionNode& list);

/// The list's lines as the window offers them: each as many values as there are captions, missing ones empty.
QList<QStringList> DefinitionListRows(const DefinitionNode& list, QStringList* captions = nullptr);

} // namespace tavelmor::pages
