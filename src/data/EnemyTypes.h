#pragma once

#include <string>
#include <vector>

#include "data/DataTable.h"
#include "platform/shooter/EnemyType.h"

namespace data {

// The kinds of enemy soldier (data/enemies.json): sight, accuracy, damage per shot and fire
// rate per type. A wrong value is reported and its default stands; the missions name their
// enemies' types from this list, and a mission that names a type the list lacks is refused.
class EnemyTypes : public DataTable<EnemyTypes> {
public:
    const std::vector<shooter::EnemyType>& types() const { return types_; }
    // The type of that name; the first type (or the defaults) for an unknown name.
    const shooter::EnemyType& Find(std::string_view name) const;
    bool Has(std::string_view name) const;

private:
    friend class DataTable<EnemyTypes>;
    static EnemyTypes Read(DataFile& file);
    std::vector<shooter::EnemyType> types_;
    shooter::EnemyType fallback_;
};

}  // namespace data
