/*
 * Renders a finished or stopped career as JSON, as fixed-width text tables and as an SVG chart.
 * Each renderer walks the report's lists on its own and changes nothing in it; they share only
 * small helpers for rounding, joining and counting won missions. The JSON and the mission table
 * skip missions without attempts, while the chart labels all thirty and draws bars only for those
 * won. The chart's upper plot runs over the samples in attempt order, its lower plot over the
 * mission numbers.
 */
#include "autoplay/CareerReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "data/SvgText.h"

namespace autoplay {

namespace {

using Json = nlohmann::ordered_json;

// Scales, rounds to a whole number and scales back, with halves going away from zero: 12.34 at one
// decimal becomes 123.4, then 123, then 12.3.
double Rounded(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

// One decimal is enough for chart coordinates and keeps the SVG short: 866.666 becomes 866.7.
std::string Num(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// A braced list of pairs that each start with a string becomes a JSON object, not an array.
Json Slot(const SlotLevels& s) {
    return {
        {"weapon", s.weapon}, {"damage", s.damage}, {"magazine", s.magazine}, {"range", s.range}};
}

// Weapon 3 with damage 2, magazine 1 and range 4 reads "w3 2/1/4".
std::string SlotText(const SlotLevels& s) {
    return "w" + std::to_string(s.weapon) + " " + std::to_string(s.damage) + "/" +
           std::to_string(s.magazine) + "/" + std::to_string(s.range);
}

std::string Joined(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items)
        out += (out.empty() ? "" : "; ") + item;
    // The dash keeps an empty list visible as a column entry.
    return out.empty() ? "-" : out;
}

// Counts missions, not wins, so replaying a won mission does not raise it.
int MissionsWon(const CareerReport& r) {
    int won = 0;
    for (const CareerMission& m : r.missions)
        won += m.wins > 0 ? 1 : 0;
    return won;
}

}  // namespace

std::string CareerJson(const CareerReport& r) {
    Json root = Json::object();
    root["seed"] = r.seed;
    root["policy"] = r.policy;
    root["daysAllowed"] = r.daysAllowed;
    root["daysPlayed"] = r.daysPlayed;
    root["lastMission"] = r.lastMission;
    root["finished"] = r.finished;
    root["stoppedBecause"] = r.stoppedBecause;
    Json missions = Json::array();
    for (const CareerMission& m : r.missions) {
        // Because missions without attempts are left out, a reader must use the "mission" field
        // and not the position in the array.
        if (m.attempts == 0) continue;
        missions.push_back({{"mission", m.mission},
                            {"attempts", m.attempts},
                            {"wins", m.wins},
                            {"losses", m.losses},
                            {"abandoned", m.abandoned},
                            {"failUpgrades", m.failUpgrades},
                            {"attemptsToWin", m.attemptsToWin},
                            {"stars", m.stars},
                            {"dayWon", m.dayWon},
                            {"cashBefore", m.cashBefore},
                            {"cashAfter", m.cashAfter},
                            {"goldBefore", m.goldBefore},
                            {"goldAfter", m.goldAfter},
                            {"energyWaitMinutes", Rounded(m.energyWaitMinutes, 1)},
                            {"winSeconds", Rounded(m.winSeconds, 2)},
                            {"healthLeftPercent", Rounded(m.healthLeftPercent, 1)},
                            {"bought", m.bought}});
    }
    // The array is complete by now, so it is moved into the root instead of copied.
    root["missions"] = std::move(missions);
    Json days = Json::array();
    for (const CareerDay& d : r.days)
        days.push_back({{"day", d.day},
                        {"attempts", d.attempts},
                        {"wins", d.wins},
                        {"firstWins", d.firstWins},
                        {"rewards", d.rewards},
                        {"bought", d.bought},
                        {"energyWaitMinutes", Rounded(d.energyWaitMinutes, 1)},
                        {"cash", d.cash},
                        {"gold", d.gold},
                        {"energy", d.energy},
                        {"primary", Slot(d.primary)},
                        {"secondary", Slot(d.secondary)}});
    root["days"] = std::move(days);
    // Attempts are summed over missions but waiting over days. A wait that no attempt followed is
    // in its day only, so this total can be larger than the missions' own waits added together.
    int attempts = 0;
    double waited = 0.0;
    for (const CareerMission& m : r.missions)
        attempts += m.attempts;
    for (const CareerDay& d : r.days)
        waited += d.energyWaitMinutes;
    root["summary"] = {{"missionsWon", MissionsWon(r)},
                       {"attempts", attempts},
                       {"energyWaitMinutes", Rounded(waited, 1)}};
    // The argument 2 indents nested values by two spaces, and the added newline ends the text.
    return root.dump(2) + "\n";
}

std::string CareerTable(const CareerReport& r) {
    std::string out = "Career, seed " + std::to_string(r.seed) + ", policy " + r.policy + "\n";
    char line[512];
    // The widths here must match those in the row format below, or the headings drift away from
    // their columns.
    std::snprintf(line, sizeof line, "%7s  %8s  %4s  %6s  %5s  %3s  %11s  %9s  %7s  %6s  %7s  %s\n",
                  "mission", "attempts", "wins", "to win", "stars", "day", "cash", "gold",
                  "wait min", "time s", "health%", "bought before");
    out += line;
    for (const CareerMission& m : r.missions) {
        if (m.attempts == 0) continue;
        // Shown as before>after, such as 500>1200. The second number is set at the first win, so a
        // mission not yet won shows 500>0, which does not mean the money was spent.
        const std::string cash = std::to_string(m.cashBefore) + ">" + std::to_string(m.cashAfter);
        const std::string gold = std::to_string(m.goldBefore) + ">" + std::to_string(m.goldAfter);
        // The string made by Joined lives until the end of this whole call, so passing its c_str()
        // is valid here; keeping that pointer for later use would not be.
        std::snprintf(line, sizeof line,
                      "%7d  %8d  %4d  %6d  %5d  %3d  %11s  %9s  %7.0f  %6.1f  %7.0f  %s\n",
                      m.mission, m.attempts, m.wins, m.attemptsToWin, m.stars, m.dayWon,
                      cash.c_str(), gold.c_str(), m.energyWaitMinutes, m.winSeconds,
                      m.healthLeftPercent, Joined(m.bought).c_str());
        out += line;
    }
    // The text columns for first wins and the two weapons are left-aligned, the numbers
    // right-aligned. As above, the widths repeat in the row format.
    std::snprintf(line, sizeof line, "%3s  %8s  %4s  %-14s  %7s  %6s  %4s  %6s  %-11s  %-11s  %s\n",
                  "day", "attempts", "wins", "first wins", "wait min", "cash", "gold", "energy",
                  "primary", "secondary", "rewards");
    out += line;
    for (const CareerDay& d : r.days) {
        std::string wins;
        // Puts a comma before each number but the first, giving "4,5,6"; a day without a first win
        // prints a dash.
        for (int n : d.firstWins)
            wins += (wins.empty() ? "" : ",") + std::to_string(n);
        std::snprintf(line, sizeof line,
                      "%3d  %8d  %4d  %-14s  %7.0f  %6d  %4d  %6d  %-11s  %-11s  %s\n", d.day,
                      d.attempts, d.wins, wins.empty() ? "-" : wins.c_str(), d.energyWaitMinutes,
                      d.cash, d.gold, d.energy, SlotText(d.primary).c_str(),
                      SlotText(d.secondary).c_str(), Joined(d.rewards).c_str());
        out += line;
    }
    // A stop reason is added after a semicolon only when there is one, so a finished career's line
    // ends at the day count.
    std::snprintf(line, sizeof line, "%s mission %d: %d of 30 missions won in %d %s%s%s\n",
                  r.finished ? "reached" : "did not reach", r.lastMission, MissionsWon(r),
                  r.daysPlayed, r.daysPlayed == 1 ? "day" : "days",
                  r.stoppedBecause.empty() ? "" : "; ", r.stoppedBecause.c_str());
    out += line;
    return out;
}

// Builds the chart by appending elements in painting order, so what is appended later covers what
// came before. The A constants place the upper plot (y 60 to 360) and the B constants the lower
// one (y 440 to 680); the gap between them holds the upper plot's labels and the lower plot's
// title.
std::string CareerSvg(const CareerReport& r) {
    constexpr double kWidth = 1000.0, kHeight = 760.0, kLeft = 70.0, kRight = 70.0;
    constexpr double kTopA = 60.0, kHeightA = 300.0, kTopB = 440.0, kHeightB = 240.0;
    // 1000 less both margins leaves 860 units, shared by the two plots so that their edges line
    // up.
    const double plotW = kWidth - kLeft - kRight;
    std::string svg;
    svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(kWidth) + "\" height=\"" +
           Num(kHeight) + "\" viewBox=\"0 0 " + Num(kWidth) + " " + Num(kHeight) +
           "\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"12\">\n";
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    // The shown string goes through SvgText, but extra is placed in the tag as it stands, so it
    // must already be well-formed attributes.
    auto text = [&](double x, double y, const std::string& t, const char* extra = "") {
        svg += "<text x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" " + extra + ">" + data::SvgText(t) +
               "</text>\n";
    };
    text(kWidth / 2, 28,
         "Career, seed " + std::to_string(r.seed) + ", policy " + r.policy + ": " +
             std::to_string(MissionsWon(r)) + " of 30 missions won in " +
             std::to_string(r.daysPlayed) + (r.daysPlayed == 1 ? " day" : " days"),
         "text-anchor=\"middle\" font-size=\"16\"");

    // Over the attempts: cash and gold (each on its own scale), the two slots' levels.
    const std::size_t n = r.samples.size();
    // Starting at 1 keeps the division by the top defined when there are no samples or the balance
    // stays at 0.
    int cashTop = 1, goldTop = 1;
    for (const CareerSample& s : r.samples) {
        cashTop = std::max(cashTop, s.cash);
        goldTop = std::max(goldTop, s.gold);
    }
    // Spreads the attempts evenly from edge to edge: with five samples, index 2 lies at 70 + 860 *
    // 2 / 4 = 500. A single sample sits on the left edge, which also avoids dividing by n - 1 = 0.
    auto x = [&](std::size_t i) {
        return kLeft + (n > 1 ? plotW * static_cast<double>(i) / static_cast<double>(n - 1) : 0.0);
    };
    // SVG's y grows downward, so the share is inverted: 0 lies at 360, one half at 210 and 1 at
    // 60. The clamp keeps values beyond a series' top inside the frame.
    auto yA = [&](double share) { return kTopA + kHeightA * (1.0 - std::clamp(share, 0.0, 1.0)); };
    svg += "<rect x=\"" + Num(kLeft) + "\" y=\"" + Num(kTopA) + "\" width=\"" + Num(plotW) +
           "\" height=\"" + Num(kHeightA) + "\" fill=\"none\" stroke=\"#cccccc\"/>\n";
    // Drawn before the series, so the vertical marks for first wins stay behind the lines.
    for (std::size_t i = 0; i < n; ++i) {
        const CareerSample& s = r.samples[i];
        if (!s.firstWin) continue;
        svg += "<line x1=\"" + Num(x(i)) + "\" y1=\"" + Num(kTopA) + "\" x2=\"" + Num(x(i)) +
               "\" y2=\"" + Num(kTopA + kHeightA) + "\" stroke=\"#e8e8e8\"/>\n";
        text(x(i), kTopA + kHeightA + 14, std::to_string(s.mission),
             "text-anchor=\"middle\" font-size=\"9\" fill=\"#555555\"");
    }
    // The value readers are plain function pointers, so a lambda added to the list below must not
    // capture anything.
    struct Series {
        const char* name;
        const char* colour;
        double top;
        double (*value)(const CareerSample&);
    };
    // Each series is divided by its own top, so two lines at the same height need not have equal
    // values. The money tops come from the samples, while the level tops are fixed at 15 so that
    // charts of different careers compare directly.
    const Series series[] = {
        {"cash", "#e0a000", static_cast<double>(cashTop),
         [](const CareerSample& s) { return static_cast<double>(s.cash); }},
        {"gold", "#b8860b", static_cast<double>(goldTop),
         [](const CareerSample& s) { return static_cast<double>(s.gold); }},
        {"primary levels (3-15)", "#4c8bd6", 15.0,
         [](const CareerSample& s) { return static_cast<double>(s.primary.total()); }},
        {"secondary levels (3-15)", "#7b4cd6", 15.0,
         [](const CareerSample& s) { return static_cast<double>(s.secondary.total()); }},
    };
    double legendX = kLeft;
    for (const Series& s : series) {
        // Without samples there is no line to draw, but the legend below still appears.
        if (n > 0) {
            std::string points;
            for (std::size_t i = 0; i < n; ++i)
                points += (points.empty() ? "" : " ") + Num(x(i)) + "," +
                          Num(yA(s.value(r.samples[i]) / s.top));
            svg += "<polyline points=\"" + points + "\" fill=\"none\" stroke=\"" + s.colour +
                   "\" stroke-width=\"2\"/>\n";
        }
        svg += "<rect x=\"" + Num(legendX) + "\" y=\"" + Num(kTopA - 22) +
               "\" width=\"12\" height=\"4\" fill=\"" + s.colour + "\"/>\n";
        // The level series already carry their range in their names, so the peak is written only
        // for a top above 15.
        text(legendX + 16, kTopA - 16,
             std::string(s.name) +
                 (s.top > 15.0 ? " (top " + std::to_string(static_cast<int>(s.top)) + ")" : ""));
        // Four entries of 215 fill the plot's 860 units exactly; a fifth series would need a
        // smaller step.
        legendX += 215;
    }
    // The dots come after the lines to stay visible on top of them, on a fixed row 6 units above
    // the frame's bottom. Red covers both lost and abandoned attempts, which is why the tooltip
    // says "not won" and not "lost".
    for (std::size_t i = 0; i < n; ++i) {
        const CareerSample& s = r.samples[i];
        svg += "<circle cx=\"" + Num(x(i)) + "\" cy=\"" + Num(kTopA + kHeightA - 6) + "\" r=\"" +
               (s.firstWin ? "4" : "2.5") + "\" fill=\"" +
               (s.won ? (s.firstWin ? "#2f9e44" : "#8fd19e") : "#d65c4c") + "\"><title>" +
               data::SvgText("attempt " + std::to_string(s.attempt) + ", day " +
                             std::to_string(s.day) + ": mission " + std::to_string(s.mission) +
                             (s.won ? " won" : " not won")) +
               "</title></circle>\n";
    }
    text(kLeft + plotW / 2, kTopA + kHeightA + 32,
         "attempts in order (dots: green first win, light green replay won, red not won; "
         "numbers: missions first won)",
         "text-anchor=\"middle\"");

    // Per mission: the first win's game time (bars) and health left (line).
    double longest = 1.0;
    // Missions without a win hold 0 seconds and so do not affect the scale.
    for (const CareerMission& m : r.missions)
        longest = std::max(longest, m.winSeconds);
    // Rounds the scale up to a full minute: a longest win of 130 s gives 180. The starting value
    // of 1 makes the scale at least 60, so yTime does not divide by zero.
    longest = std::ceil(longest / 60.0) * 60.0;
    const double slot = plotW / 30.0;
    // Centres each mission in its slot of about 28.7 units, so mission 1 lies near 84.3 and
    // mission 30 near 915.7.
    auto xB = [&](int mission) { return kLeft + slot * (mission - 0.5); };
    // Needs no clamp, since longest is at least as large as each win time. On a 180 s scale, 90 s
    // lies at 440 + 240 * 0.5 = 560.
    auto yTime = [&](double s) { return kTopB + kHeightB * (1.0 - s / longest); };
    auto yHealth = [&](double p) {
        return kTopB + kHeightB * (1.0 - std::clamp(p, 0.0, 100.0) / 100.0);
    };
    text(kLeft, kTopB - 14,
         "first win per mission: game time (bars, top " +
             std::to_string(static_cast<int>(longest)) + " s) and health left (line, 0-100%)");
    svg += "<rect x=\"" + Num(kLeft) + "\" y=\"" + Num(kTopB) + "\" width=\"" + Num(plotW) +
           "\" height=\"" + Num(kHeightB) + "\" fill=\"none\" stroke=\"#cccccc\"/>\n";
    std::string health;
    // The number is written before the check for a win, so the axis is complete even where no bar
    // follows.
    for (const CareerMission& m : r.missions) {
        text(xB(m.mission), kTopB + kHeightB + 16, std::to_string(m.mission),
             "text-anchor=\"middle\"");
        if (m.wins == 0) continue;
        const double y = yTime(m.winSeconds);
        // The bar hangs from its top y down to the baseline at 680, so a y of 560 gives a height
        // of 120. It covers 0.35 of a slot on each side of the centre, leaving 0.3 of a slot free
        // between neighbours.
        svg += "<rect x=\"" + Num(xB(m.mission) - slot * 0.35) + "\" y=\"" + Num(y) +
               "\" width=\"" + Num(slot * 0.7) + "\" height=\"" + Num(kTopB + kHeightB - y) +
               "\" fill=\"#4c8bd6\"><title>" +
               data::SvgText("mission " + std::to_string(m.mission) + ": won on day " +
                             std::to_string(m.dayWon) + " at attempt " +
                             std::to_string(m.attemptsToWin) + ", " + Num(m.winSeconds) +
                             " s, health " + Num(m.healthLeftPercent) + "%") +
               "</title></rect>\n";
        // Only won missions add a point, so the health line runs straight across a mission that
        // was not won instead of dropping to 0.
        health += (health.empty() ? "" : " ") + Num(xB(m.mission)) + "," +
                  Num(yHealth(m.healthLeftPercent));
    }
    // Collected during the loop and added after it, so the line lies over the bars; with no wins
    // the element is left out.
    if (!health.empty())
        svg += "<polyline points=\"" + health +
               "\" fill=\"none\" stroke=\"#2f9e44\" stroke-width=\"2\"/>\n";
    text(kLeft + plotW / 2, kTopB + kHeightB + 36, "mission", "text-anchor=\"middle\"");
    svg += "</svg>\n";
    return svg;
}

}  // namespace autoplay
