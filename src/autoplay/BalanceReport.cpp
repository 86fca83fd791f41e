/*
 * Turns a finished run's outcomes into text in three forms: JSON, an aligned terminal table and an
 * SVG chart built up as a string. The JSON and the table take their closing figures from the same
 * summing pass, so they agree on the totals, while the chart works from the missions directly.
 * Result names and the run's title come from shared helpers, so a result is worded alike in each
 * form. Nothing is kept between calls, and missions appear in the order the report holds them.
 */
#include "autoplay/BalanceReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include <nlohmann/json.hpp>

#include "data/SvgText.h"

namespace autoplay {

// The words go into the JSON, the table and the chart alike, so changing one changes what tools
// read as well as what people see. The longest, "timed out", exactly fills the table's
// nine-character result column. A value outside the enum falls through the switch to "unknown".
const char* ResultName(MissionResult result) {
    switch (result) {
        case MissionResult::Won:
            return "won";
        case MissionResult::Lost:
            return "lost";
        case MissionResult::TimedOut:
            return "timed out";
        case MissionResult::Refused:
            return "refused";
    }
    return "unknown";
}

namespace {

// Figures are rounded before they are written so that a report reads as a designer wants it
// (12.35 s, not 12.349999999) and equal runs stay byte-equal.
double Rounded(double value, int decimals) {
    // Scales up, rounds to a whole number and scales back: 12.349999999 at 2 decimals becomes
    // 1235, then 12.35. Halves round away from zero.
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

nlohmann::ordered_json Weapons(const std::vector<CarriedWeapon>& weapons) {
    // Made an array explicitly, so a mission without weapons is written as [] and not as null.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const CarriedWeapon& w : weapons)
        list.push_back({{"name", w.name},
                        {"damage", w.damage},
                        {"range", Rounded(w.range, 1)},
                        {"magazine", w.magazine}});
    return list;
}

// The format must hold exactly one conversion for a double. Text beyond 63 characters is cut off
// by snprintf, not written past the buffer.
std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Percent of shots that hit; a mission without a shot gives 0 instead of dividing by zero.
// Multiplying by 100.0 first keeps the division out of integers: 7 hits of 12 shots give 58.3, not
// 0.
double Accuracy(int shots, int hits) {
    return shots > 0 ? 100.0 * hits / shots : 0.0;
}

// Heads both the table and the chart. Upgrade level 0 still counts as a given level; only an
// absent one reads as starting weapons.
std::string RunTitle(const AutoplayReport& report) {
    std::string weapons = report.upgradeLevel
                              ? "weapons at upgrade level " + std::to_string(*report.upgradeLevel)
                              : "starting weapons";
    return "seed " + std::to_string(report.seed) + ", " + weapons;
}

struct Totals {
    int played = 0;
    int won = 0;
    double gameSeconds = 0.0;
    int shots = 0;
    int hits = 0;
    int headShots = 0;
    int stars = 0;
    int cash = 0;
    int gold = 0;
    int bulletCamera = 0;
};

// Adds up raw values, so accuracy computed from the sums weighs each shot equally: 5 of 10 and 2
// of 2 give 7 of 12, or 58.3%, not the 75% mean of the two missions. Time is summed before
// rounding too, so the total may differ slightly from the sum of the rounded rows. Each outcome
// counts as played, whatever its result.
Totals Sum(const AutoplayReport& report) {
    Totals t;
    for (const MissionOutcome& m : report.missions) {
        ++t.played;
        if (m.result == MissionResult::Won) ++t.won;
        t.gameSeconds += m.gameSeconds;
        t.shots += m.shots;
        t.hits += m.hits;
        t.headShots += m.headShots;
        t.stars += m.stars;
        t.cash += m.cashEarned;
        t.gold += m.goldEarned;
        if (m.finalShotByBulletCamera) ++t.bulletCamera;
    }
    return t;
}

}  // namespace

std::string ReportJson(const AutoplayReport& report) {
    using Json = nlohmann::ordered_json;
    // The ordered JSON type keeps keys in the order they are inserted; with the plain type they
    // would come out sorted by name.
    Json root = Json::object();
    root["seed"] = report.seed;
    // An absent level is written as null, which keeps it distinct from level 0.
    root["upgradeLevel"] = report.upgradeLevel ? Json(*report.upgradeLevel) : Json(nullptr);
    Json missions = Json::array();
    for (const MissionOutcome& m : report.missions) {
        missions.push_back({
            {"mission", m.mission},
            {"result", ResultName(m.result)},
            {"gameSeconds", Rounded(m.gameSeconds, 2)},
            {"frames", m.frames},
            {"shots", m.shots},
            {"hits", m.hits},
            {"headShots", m.headShots},
            {"grenades", m.grenades},
            {"healthKits", m.healthKits},
            {"healthLeftPercent", Rounded(m.healthLeftPercent, 1)},
            {"stars", m.stars},
            {"cashEarned", m.cashEarned},
            {"goldEarned", m.goldEarned},
            {"finalShotByBulletCamera", m.finalShotByBulletCamera},
            {"weapons", Weapons(m.weapons)},
        });
    }
    root["missions"] = std::move(missions);
    const Totals t = Sum(report);
    root["summary"] = {
        {"played", t.played},
        {"won", t.won},
        {"gameSeconds", Rounded(t.gameSeconds, 2)},
        {"shots", t.shots},
        {"hits", t.hits},
        {"accuracyPercent", Rounded(Accuracy(t.shots, t.hits), 1)},
        {"headShots", t.headShots},
        {"stars", t.stars},
        {"cashEarned", t.cash},
        {"goldEarned", t.gold},
        {"finalShotsByBulletCamera", t.bulletCamera},
    };
    // Indented by two spaces and ended with a newline, so two reports can be compared line by
    // line.
    return root.dump(2) + "\n";
}

std::string ReportTable(const AutoplayReport& report) {
    std::string out = "Autoplay, " + RunTitle(report) + "\n";
    // One buffer serves the header, the rows and the closing line in turn; each is appended to the
    // output before the next overwrites it.
    char line[256];
    std::snprintf(line, sizeof line,
                  "%7s  %-9s  %8s  %5s  %4s  %4s  %4s  %5s  %4s  %7s  %5s  %6s  %4s  %s\n",
                  "mission", "result", "time s", "shots", "hits", "acc%", "head", "nades", "kits",
                  "health%", "stars", "cash", "gold", "bullet cam");
    out += line;
    for (const MissionOutcome& m : report.missions) {
        // The field widths repeat those of the header above, so a column changed in one format
        // string must be changed in the other or the table goes out of line.
        std::snprintf(
            line, sizeof line,
            "%7d  %-9s  %8.1f  %5d  %4d  %4.0f  %4d  %5d  %4d  %7.0f  %5d  %6d  %4d  %s\n",
            m.mission, ResultName(m.result), m.gameSeconds, m.shots, m.hits,
            Accuracy(m.shots, m.hits), m.headShots, m.grenades, m.healthKits,
            static_cast<double>(m.healthLeftPercent), m.stars, m.cashEarned, m.goldEarned,
            m.finalShotByBulletCamera ? "yes" : "no");
        out += line;
    }
    const Totals t = Sum(report);
    std::snprintf(line, sizeof line,
                  "won %d of %d; %.1f s of game time; %d shots, %d hits (%.0f%%), %d head shots; "
                  "%d stars; cash %d, gold %d; %d of %d last kills by the bullet camera\n",
                  t.won, t.played, t.gameSeconds, t.shots, t.hits, Accuracy(t.shots, t.hits),
                  t.headShots, t.stars, t.cash, t.gold, t.bulletCamera, t.played);
    out += line;
    return out;
}

namespace {

// An axis maximum and step a reader can count on: 1, 2 or 5 times a power of ten, with
// four to eight steps to the top.
struct Scale {
    double top = 1.0;
    double step = 1.0;
};

// Picks an axis for the largest value. For 47.3 the raw step is 9.46 and its magnitude 1; factors
// 1, 2 and 5 fall short, so 10 is taken, and 4.73 steps round up to 5 for a top of 50. Zero,
// negative or NaN input returns the default 1 and 1, which keeps the logarithm defined and the top
// above zero for callers that divide by it.
Scale NiceScale(double largest) {
    if (!(largest > 0.0)) return {};
    const double raw = largest / 5.0;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    double step = magnitude;
    // The factor 10 ensures that a step is found, since the raw step lies below ten times its
    // magnitude.
    for (double factor : {1.0, 2.0, 5.0, 10.0}) {
        step = factor * magnitude;
        if (step >= raw) break;
    }
    return {std::ceil(largest / step) * step, step};
}

// Used by the bars and the legend alike, so the two match. A value outside the enum shares the
// grey of a timed-out mission.
const char* ResultColour(MissionResult result) {
    switch (result) {
        case MissionResult::Won:
            return "#4c8bd6";
        case MissionResult::Lost:
            return "#d65c4c";
        case MissionResult::TimedOut:
            return "#a0a0a0";
        case MissionResult::Refused:
            return "#e0e0e0";
    }
    return "#a0a0a0";
}

// Coordinates get one decimal, enough for placing shapes and the same text for equal input.
std::string Num(double value) {
    return Format("%.1f", value);
}

}  // namespace

std::string ReportSvg(const AutoplayReport& report) {
    constexpr double kWidth = 960.0, kHeight = 520.0;
    constexpr double kLeft = 70.0, kRight = 70.0, kTop = 60.0, kBottom = 90.0;
    // The margins leave a plot of 820 by 370 units, spanning x 70 to 890 and y 60 to 430.
    const double plotW = kWidth - kLeft - kRight;
    const double plotH = kHeight - kTop - kBottom;
    const std::size_t count = report.missions.size();

    double longest = 0.0;
    for (const MissionOutcome& m : report.missions)
        longest = std::max(longest, m.gameSeconds);
    const Scale time = NiceScale(longest);
    // Without missions the slot is the whole plot, which avoids a division by zero; the axes and
    // legend are still drawn.
    const double slot = count > 0 ? plotW / static_cast<double>(count) : plotW;
    // Bars take 70% of their slot: ten missions give slots of 82 and bars of 57.4. The floor of 2
    // applies beyond 287 missions and keeps bars visible.
    const double barW = std::max(2.0, slot * 0.7);
    auto xCentre = [&](std::size_t i) { return kLeft + slot * (static_cast<double>(i) + 0.5); };
    // SVG's y grows downwards, so 0 s maps to 430 at the bottom and the scale's top to 60. With a
    // top of 50, a mission of 47.3 s starts at about 80.
    auto yTime = [&](double s) { return kTop + plotH * (1.0 - s / time.top); };
    // Clamped so that the line stays inside the plot whatever the figure; the bar's tooltip prints
    // the figure unclamped.
    auto yHealth = [&](double p) {
        return kTop + plotH * (1.0 - std::clamp(p, 0.0, 100.0) / 100.0);
    };

    std::string svg;
    svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(kWidth) + "\" height=\"" +
           Num(kHeight) + "\" viewBox=\"0 0 " + Num(kWidth) + " " + Num(kHeight) +
           "\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"12\">\n";
    // SVG paints in document order, so the background comes first, then the grid, the bars and
    // last the health line above them.
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    svg += "<text x=\"" + Num(kWidth / 2) + "\" y=\"28\" text-anchor=\"middle\" font-size=\"16\">" +
           data::SvgText("Mission time and health left, " + RunTitle(report)) + "</text>\n";

    // Grid and the two axes' labels: time on the left, health on the right.
    for (double s = 0.0; s <= time.top + 1e-9; s += time.step) {
        const double y = yTime(s);
        svg += "<line x1=\"" + Num(kLeft) + "\" y1=\"" + Num(y) + "\" x2=\"" + Num(kLeft + plotW) +
               "\" y2=\"" + Num(y) + "\" stroke=\"#e6e6e6\"/>\n";
        svg += "<text x=\"" + Num(kLeft - 8) + "\" y=\"" + Num(y + 4) + "\" text-anchor=\"end\">" +
               Format("%.0f", s) + "</text>\n";
    }
    for (int p = 0; p <= 100; p += 20) {
        svg += "<text x=\"" + Num(kLeft + plotW + 8) + "\" y=\"" + Num(yHealth(p) + 4) +
               "\" fill=\"#2f9e44\">" + std::to_string(p) + "%</text>\n";
    }
    svg += "<text transform=\"translate(18 " + Num(kTop + plotH / 2) +
           ") rotate(-90)\" text-anchor=\"middle\">game time (s)</text>\n";
    svg += "<text transform=\"translate(" + Num(kWidth - 16) + " " + Num(kTop + plotH / 2) +
           ") rotate(90)\" text-anchor=\"middle\" fill=\"#2f9e44\">health left</text>\n";

    // Bars: each mission's game time, coloured by its result.
    for (std::size_t i = 0; i < count; ++i) {
        const MissionOutcome& m = report.missions[i];
        const double y = yTime(m.gameSeconds);
        // The bar hangs from its time's height down to the axis, so its height is the distance
        // left to the bottom of the plot. The nested title element is what browsers show as a
        // tooltip.
        svg += "<rect x=\"" + Num(xCentre(i) - barW / 2) + "\" y=\"" + Num(y) + "\" width=\"" +
               Num(barW) + "\" height=\"" + Num(kTop + plotH - y) + "\" fill=\"" +
               ResultColour(m.result) + "\"><title>" +
               data::SvgText("mission " + std::to_string(m.mission) + ": " + ResultName(m.result) +
                             ", " + Format("%.1f", m.gameSeconds) + " s, health " +
                             Format("%.0f", m.healthLeftPercent) + "%, " + std::to_string(m.stars) +
                             " stars") +
               "</title></rect>\n";
        svg += "<text x=\"" + Num(xCentre(i)) + "\" y=\"" + Num(kTop + plotH + 16) +
               "\" text-anchor=\"middle\">" + std::to_string(m.mission) + "</text>\n";
    }
    svg += "<line x1=\"" + Num(kLeft) + "\" y1=\"" + Num(kTop + plotH) + "\" x2=\"" +
           Num(kLeft + plotW) + "\" y2=\"" + Num(kTop + plotH) + "\" stroke=\"#333333\"/>\n";
    svg += "<text x=\"" + Num(kLeft + plotW / 2) + "\" y=\"" + Num(kTop + plotH + 36) +
           "\" text-anchor=\"middle\">mission</text>\n";

    // The health line over the bars.
    if (count > 0) {
        std::string points;
        for (std::size_t i = 0; i < count; ++i) {
            if (!points.empty()) points += ' ';
            points += Num(xCentre(i)) + "," + Num(yHealth(report.missions[i].healthLeftPercent));
        }
        svg += "<polyline points=\"" + points +
               "\" fill=\"none\" stroke=\"#2f9e44\" stroke-width=\"2\"/>\n";
        // Dots mark each mission's own value; with a single mission the polyline has one point and
        // draws no line, so the dot alone shows it.
        for (std::size_t i = 0; i < count; ++i) {
            svg += "<circle cx=\"" + Num(xCentre(i)) + "\" cy=\"" +
                   Num(yHealth(report.missions[i].healthLeftPercent)) +
                   "\" r=\"3.5\" fill=\"#2f9e44\"/>\n";
        }
    }

    // Legend under the axis title.
    double legendX = kLeft;
    const double legendY = kHeight - 24;
    // Entries sit 110 units apart from x 70, so the four results end at 400 and the health line's
    // sample follows at 510. A further result needs adding here by hand.
    for (MissionResult r : {MissionResult::Won, MissionResult::Lost, MissionResult::TimedOut,
                            MissionResult::Refused}) {
        svg += "<rect x=\"" + Num(legendX) + "\" y=\"" + Num(legendY - 10) +
               "\" width=\"12\" height=\"12\" fill=\"" + ResultColour(r) +
               "\" stroke=\"#999999\"/>\n";
        svg += "<text x=\"" + Num(legendX + 18) + "\" y=\"" + Num(legendY) + "\">" +
               data::SvgText(ResultName(r)) + "</text>\n";
        legendX += 110;
    }
    svg += "<line x1=\"" + Num(legendX) + "\" y1=\"" + Num(legendY - 4) + "\" x2=\"" +
           Num(legendX + 20) + "\" y2=\"" + Num(legendY - 4) +
           "\" stroke=\"#2f9e44\" stroke-width=\"2\"/>\n";
    svg += "<text x=\"" + Num(legendX + 26) + "\" y=\"" + Num(legendY) +
           "\">health left at the end</text>\n";
    svg += "</svg>\n";
    return svg;
}

}  // namespace autoplay
