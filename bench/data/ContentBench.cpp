// What loading and checking the mission scene's content costs at every scene load, and what
// drawing the designers' plans costs.

#include <benchmark/benchmark.h>

#include "data/ContentSet.h"
#include "data/MapPlan.h"

namespace {

void BM_LoadAndCheckShippedContent(benchmark::State& state) {
    std::size_t shapes = 0;
    for (auto _ : state) {
        data::ContentSet set = data::ContentSet::Load(FS_DATA_DIR);
        shapes = 0;
        for (const data::AreaMap& a : set.maps().areas)
            shapes += a.shapes.size();
        benchmark::DoNotOptimize(set.report().ok());
    }
    state.counters["shapes"] = static_cast<double>(shapes);
}
BENCHMARK(BM_LoadAndCheckShippedContent)->Unit(benchmark::kMillisecond);

void BM_DrawThreePlans(benchmark::State& state) {
    data::ContentSet set = data::ContentSet::Load(FS_DATA_DIR);
    for (auto _ : state)
        for (const data::AreaMap& a : set.maps().areas)
            benchmark::DoNotOptimize(data::MapPlan::Svg(a, set.missions()));
}
BENCHMARK(BM_DrawThreePlans)->Unit(benchmark::kMillisecond);

}  // namespace
