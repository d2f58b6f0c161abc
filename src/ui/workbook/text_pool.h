#pragma once

#include <QString>

#include <memory>
#include <string_view>
#include <vector>

namespace tavelmor {

/// Keeps the texts of a workbook as UTF-8 in large blocks, without a heap object for each.
///
/// A text that was added recently is shared instead of stored again, which catches the codes and names that repeat
/// down a report at a fixed cost in memory.
class TextPool {
public:
    /// The stored bytes stay where they are for the pool's life.
    std::string_view Add(QStringView text);

private:
    char* Allocate(size_t size);

    std::vector<std::unique_ptr<char[]>> blocks_;
    char* next_ = nullptr;
    size_t free_ = 0;
    std::vector<std::string_view> recent_;
};

} // namespace tavelmor
