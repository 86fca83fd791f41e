#pragma once

#include <string>
#include <vector>

#include "data/DataFile.h"
#include "platform/shooter/EnemyType.h"

namespace data {

// The kinds of enemy soldier (data/enemies.json): sight, accuracy, damage per shot and fire
// rate per type. A broken file or entry is reported and the built-in defaults stand in, so a
// mission always has enemies to fight.
class EnemyTypes {
public:
    static EnemyTypes Load(const std::string& filePath);
    static EnemyTypes Parse(std::string_view text, std::string name);

    const std::vector<shooter::EnemyType>& types() const { return types_; }
    // The type of that name; the first type (or the defaults) for an unknown name.
    const shooter::EnemyType& Find(std::string_view name) const;
    bool Has(std::string_view name) const;
    // What was wrong with the file, one message each naming the file and the place.
    const std::vector<std::string>& problems() const { return problems_; }
    bool ok() const { return problems_.empty(); }

private:
    static EnemyTypes Read(DataFile& file);
    std::vector<shooter::EnemyType> types_;
    std::vector<std::string> problems_;
    shooter::EnemyType fallback_;
};

}  // namespace data
