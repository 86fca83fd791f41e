#pragma once

#include <string>

#include "autoplay/MissionOutcome.h"

namespace autoplay {

// The three faces of an autoplay run's report: JSON for tools and for comparing runs, a table
// for the terminal, and an SVG plot a designer opens in a browser to see the difficulty curve.
// Each is a pure function of the report, so equal runs give byte-equal files.

// {"seed": ..., "upgradeLevel": ... | null, "missions": [{...}, ...], "summary": {...}}
std::string ReportJson(const AutoplayReport& report);

// One line per mission, aligned columns, and a closing line with the totals.
std::string ReportTable(const AutoplayReport& report);

// Game time per mission (bars) and health left in percent (a line on its own axis), with the
// result of each mission marked; a self-contained SVG document.
std::string ReportSvg(const AutoplayReport& report);

}  // namespace autoplay
