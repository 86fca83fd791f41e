#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/DataFile.h"

namespace data {

// The reading every table of one data file shares: from a file or from a text, into a table
// that keeps the file's problems. A table derives from DataTable<itself> and gives one
//     static Table Read(DataFile& file);
// that reads the parsed file, reports what is wrong and leaves safe values; Load and Parse
// come from here (befriend DataTable<Table> if Read is private).
template <class Table>
class DataTable {
public:
    static Table Load(const std::string& filePath) {
        DataFile file = DataFile::Load(filePath);
        return Finish(file);
    }
    static Table Parse(std::string_view text, std::string name) {
        DataFile file = DataFile::Parse(text, std::move(name));
        return Finish(file);
    }

    // What was wrong with the file, one message each naming the file and the place.
    const std::vector<std::string>& problems() const { return problems_; }
    bool ok() const { return problems_.empty(); }
    // A problem that leaves the game unable to play any mission properly with this table
    // (no weapon, a gun that cannot hit an enemy, no head to shoot, a name given twice): the
    // game refuses every mission rather than play one silently broken.
    bool refused() const { return refused_; }

private:
    static Table Finish(DataFile& file) {
        Table table = Table::Read(file);
        table.problems_ = file.problems().messages();
        table.refused_ = file.problems().refusing();
        return table;
    }

    std::vector<std::string> problems_;
    bool refused_ = false;
};

}  // namespace data
