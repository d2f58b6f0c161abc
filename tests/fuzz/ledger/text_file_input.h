#pragma once

// A fuzzer's input read as the text imports read their files.

#include "../input_file.h"
#include "ledger/imports/fixed_width_file.h"
#include "platform/errors.h"

#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace tavelmor {

/// The lines of the input as a file of fixed-width lines, or nothing where the reader refuses the file.
inline std::optional<QStringList> TextFileLines(const std::uint8_t* data, std::size_t size, const QString& stem)
{
    try {
        return ReadFixedWidthFile(
            InputFile(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), stem, ".txt"));
    } catch (const Exception&) {
        return std::nullopt;
    }
}

} // namespace tavelmor
