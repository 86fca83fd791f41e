/*
 * Turns the text of a settings file into a filled-in Settings value and a list of the problems met
 * on the way. LoadSettings sorts out what stands at the path and reads its bytes, ParseSettings
 * turns them into JSON, and Read walks that tree with tables that tie a key to a checking function
 * and to the variable it fills. A variable is written only after its value has passed, so whatever
 * the file omits or gets wrong keeps the value it was built with. ApplySettings is a separate step
 * that hands the result to a world.
 */
#include "SettingsFile.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "data/JsonReader.h"
#include "platform/engine/World.h"
#include "platform/engine/time/Culture.h"
#include "platform/services/AddressCheck.h"

namespace app {
namespace {

using nlohmann::json;

// The JSON text of a value for a message, cut so that a long one takes 60 bytes: 57 of its own and
// three dots.
std::string Shown(const json& value) {
    std::string text = value.dump();
    return text.size() > 60 ? text.substr(0, 57) + "..." : text;
}

// Walks the file against the shape of the settings, writing what is right and noting what is
// not.
class Reader {
public:
    // Keeps a reference to the caller's list, and the fields it makes keep this reader and their
    // targets by reference, so both must outlive the fields.
    explicit Reader(std::vector<std::string>& problems) : problems_(problems) {}

    using Field = std::pair<const char*, std::function<void(const json&, const std::string&)>>;

    // Goes through the keys of the file, not through the table, so an absent key raises no problem
    // and leaves its target alone. A field for a nested object calls Object again with the longer
    // path, which is how width inside window is reported as /window/width.
    void Object(const json& value, const std::string& path, const std::vector<Field>& fields) {
        if (!value.is_object()) return Wrong(path, "an object", value);
        for (const auto& [key, entry] : value.items()) {
            const std::string at = path + "/" + key;
            bool known = false;
            for (const auto& [name, read] : fields) {
                if (key != name) continue;
                read(entry, at);
                known = true;
            }
            if (!known) problems_.push_back(at + ": unknown setting, ignored");
        }
    }

    Field Bool(const char* key, bool& out) {
        return {key, [this, &out](const json& v, const std::string& at) {
                    if (v.is_boolean())
                        out = v.get<bool>();
                    else
                        Wrong(at, "true or false", v);
                }};
    }

    // Both bounds are allowed values. A number written with a fraction, even 1280.0, is not an
    // integer to the JSON library and is refused.
    Field Int(const char* key, int& out, int lo, int hi) {
        return {
            key, [this, &out, lo, hi](const json& v, const std::string& at) {
                // Compared at 64 bits before the cast: 4294968576 would shrink to 1280 as a 32-bit
                // int and pass for a window width.
                if (v.is_number_integer() && v.get<std::int64_t>() >= lo &&
                    v.get<std::int64_t>() <= hi)
                    out = static_cast<int>(v.get<std::int64_t>());
                else
                    Wrong(at,
                          "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi),
                          v);
            }};
    }

    Field Float(const char* key, float& out, float lo, float hi) {
        return {key, [this, &out, lo, hi](const json& v, const std::string& at) {
                    // NaN fails both comparisons below, so a value that is no number ends in the
                    // same message as one out of range. The range is tested before narrowing to
                    // float: 1.00000001 is refused for an upper bound of 1, though as a float it
                    // would round to 1.
                    const double d = v.is_number() ? v.get<double>() : std::nan("");
                    if (d >= lo && d <= hi)
                        out = static_cast<float>(d);
                    else
                        Wrong(at, "a number from " + Number(lo) + " to " + Number(hi), v);
                }};
    }

    // A text that passes check (which returns what is wrong with it, or nothing).
    Field Text(const char* key, std::string& out,
               std::function<std::optional<std::string>(const std::string&)> check = {}) {
        // The check is captured by value because the parameter is gone by the time Object calls
        // the field.
        return {key, [this, &out, check](const json& v, const std::string& at) {
                    if (!v.is_string()) return Wrong(at, "a text", v);
                    const std::string s = v.get<std::string>();
                    if (check) {
                        if (auto why = check(s)) return Wrong(at, *why, v);
                    }
                    out = s;
                }};
    }

    // The expected part has to read on from "expected", which is why the checks return phrases and
    // not sentences: "/window/width: expected a whole number from 320 to 7680, found 100".
    void Wrong(const std::string& path, const std::string& expected, const json& found) {
        problems_.push_back(path + ": expected " + expected + ", found " + Shown(found));
    }

private:
    // A stream prints 60 and 0.5 where std::to_string would give 60.000000 and 0.500000.
    static std::string Number(float f) {
        std::ostringstream s;
        s << f;
        return s.str();
    }
    std::vector<std::string>& problems_;
};

// Returns the phrase for Reader::Wrong, or nothing when the address passes.
std::optional<std::string> WebAddress(const std::string& s) {
    if (auto why = services::CheckAddress(s)) return "a web address (" + *why + ")";
    // rfind with position 0 can match only at the start, so the word further along in an address
    // does no harm.
    if (s.rfind("mailto:", 0) == 0 || s.rfind("MAILTO:", 0) == 0)
        return std::string("a web address, not a mail one");
    return std::nullopt;
}

// The feedback recipient goes into a mailto address, so it must be a plain address that
// cannot add headers or a second recipient.
std::optional<std::string> MailRecipient(const std::string& s) {
    // Exactly one @ with something on both sides: a@b passes, while @b, a@ and a@b@c do not.
    const size_t at = s.find('@');
    if (at == std::string::npos || at == 0 || at + 1 == s.size() || s.size() > 254 ||
        s.find_first_of("?&#/:,;<>\"' \\%") != std::string::npos ||
        s.find('@', at + 1) != std::string::npos)
        return std::string("a mail address such as feedback@example.org");
    // Refuses control characters. Read as unsigned, the bytes of non-ASCII text are 0x80 or more
    // and pass this test; as a signed char they would be negative and fall below 0x21.
    for (unsigned char c : s)
        if (c < 0x21 || c == 0x7F)
            return std::string("a mail address such as feedback@example.org");
    return std::nullopt;
}

// Only the length in bytes is checked, not the form. Refusing an empty text means the file cannot
// blank out a built-in identifier.
std::optional<std::string> Identifier(const std::string& s) {
    if (s.empty() || s.size() > 200) return std::string("an identifier of 1 to 200 characters");
    return std::nullopt;
}

// The list of names is put together only for a refusal, from the engine's own list, so the message
// follows the cultures the engine knows.
std::optional<std::string> CultureName(const std::string& s) {
    if (engine::Culture::Find(s)) return std::nullopt;
    std::string names;
    for (const std::string& n : engine::Culture::KnownNames())
        names += (names.empty() ? "" : ", ") + n;
    return "one of " + names;
}

// The JSON reader names a place a.b[2]; the settings messages name it /a/b/2.
std::string SettingsPlace(const std::string& place) {
    // The leading slash gives the form Reader::Object builds, so a repeated window.width is
    // reported as /window/width like its other problems.
    std::string out = "/";
    for (char c : place) {
        if (c == '.' || c == '[')
            out += '/';
        else if (c != ']')
            out += c;
    }
    return out;
}

// How the desktop's own ad service behaves: tests and people force each ad outcome here.
void ReadHouseAds(Reader& r, const json& value, const std::string& at,
                  services::HouseAdSettings& h) {
    using Outcome = services::HouseVideoOutcome;
    // The names are written out again in the message below, so a new outcome needs adding in both
    // places.
    static const std::pair<const char*, Outcome> kOutcomes[] = {
        {"watch", Outcome::Watch}, {"finish", Outcome::Finish},     {"skip", Outcome::Skip},
        {"fail", Outcome::Fail},   {"notReady", Outcome::NotReady},
    };
    r.Object(value, at,
             {r.Float("fillRate", h.fillRate, 0.0f, 1.0f),
              r.Float("loadDelay", h.loadDelay, 0.0f, 60.0f),
              {"videoOutcome",
               [&](const json& v, const std::string& vat) {
                   // A value that is not a text matches no name and reaches the same message after
                   // the loop.
                   for (const auto& [name, outcome] : kOutcomes)
                       if (v.is_string() && v.get<std::string>() == name) {
                           h.videoOutcome = outcome;
                           return;
                       }
                   r.Wrong(vat, "one of watch, finish, skip, fail, notReady", v);
               }},
              r.Float("videoSeconds", h.videoSeconds, 1.0f, 60.0f),
              r.Float("interstitialCloseDelay", h.interstitialCloseDelay, 0.0f, 30.0f)});
}

// GlContextNamed and GlContextNames both read this table, so a kind added here is accepted and
// also listed in the messages.
constexpr std::pair<const char*, services::GlContext> kGlContexts[] = {
    {"desktop", services::GlContext::Desktop},
    {"es3", services::GlContext::Es3},
};

// The largest window the settings may ask for, 8K: beyond it the frame buffers alone take
// gigabytes, which no display the game runs on needs.
constexpr int kMaxWindowWidth = 7680;
constexpr int kMaxWindowHeight = 4320;

// Expects s to hold the defaults already. Given a window of width 100 and height 600, it sets the
// height, leaves the width and adds one problem. The nested functions capture locals by reference,
// which works because they run before r.Object returns.
void Read(const json& root, services::Settings& s, std::vector<std::string>& problems) {
    Reader r(problems);
    auto& a = s.addresses;
    r.Object(
        root, "",
        {
            {"addresses",
             [&](const json& v, const std::string& at) {
                 r.Object(v, at,
                          {r.Text("gameStorePage", a.gameStorePage, WebAddress),
                           r.Text("makerStorePage", a.makerStorePage, WebAddress),
                           r.Text("privacyPolicy", a.privacyPolicy, WebAddress),
                           {"promotionLinks",
                            [&](const json& links, const std::string& linksAt) {
                                // A list of the wrong length replaces none of the links; one of
                                // the right length is judged link by link, so one bad address
                                // leaves the others in force. The 4 in the message is written by
                                // hand and must follow the array's size.
                                if (!links.is_array() || links.size() != a.promotionLinks.size())
                                    return r.Wrong(linksAt, "a list of 4 web addresses", links);
                                for (size_t i = 0; i < a.promotionLinks.size(); ++i) {
                                    const std::string key = std::to_string(i);
                                    // Wraps the link in an object with its index as the key, so
                                    // Object and Text can check it and name it as
                                    // promotionLinks/2. The field keeps only the pointer from
                                    // key.c_str(), so key has to live until this call is over.
                                    r.Object(
                                        json::object({{key, links[i]}}), linksAt,
                                        {r.Text(key.c_str(), a.promotionLinks[i], WebAddress)});
                                }
                            }},
                           r.Text("feedbackMail", a.feedbackMail, MailRecipient)});
             }},
            {"ads",
             [&](const json& v, const std::string& at) {
                 r.Object(v, at,
                          {r.Bool("testMode", s.ads.testMode),
                           r.Text("appId", s.ads.appId, Identifier),
                           r.Text("bannerId", s.ads.bannerId, Identifier),
                           r.Text("rectBannerId", s.ads.rectBannerId, Identifier),
                           r.Text("interstitialId", s.ads.interstitialId, Identifier),
                           r.Text("videoGameId", s.ads.videoGameId, Identifier),
                           {"house", [&](const json& hv, const std::string& hat) {
                                ReadHouseAds(r, hv, hat, s.ads.house);
                            }}});
             }},
            r.Text("culture", s.culture, CultureName),
            {"window",
             [&](const json& v, const std::string& at) {
                 r.Object(v, at,
                          {r.Int("width", s.window.width, 320, kMaxWindowWidth),
                           r.Int("height", s.window.height, 200, kMaxWindowHeight),
                           r.Bool("fullscreen", s.window.fullscreen),
                           r.Bool("vsync", s.window.vsync),
                           r.Bool("pauseWhenUnfocused", s.window.pauseWhenUnfocused),
                           r.Bool("dynamicResolution", s.window.dynamicResolution),
                           r.Bool("shadows", s.window.shadows),
                           r.Bool("textures", s.window.textures),
                           {"gl", [&](const json& gv, const std::string& gat) {
                                // The type is asked first because get<std::string> throws on a
                                // value that is not a text.
                                if (auto gl = gv.is_string() ? GlContextNamed(gv.get<std::string>())
                                                             : std::nullopt)
                                    s.window.gl = *gl;
                                else
                                    r.Wrong(gat, "one of " + GlContextNames(), gv);
                            }}});
             }},
            {"audio",
             [&](const json& v, const std::string& at) {
                 r.Object(v, at, {r.Float("volume", s.audio.volume, 0.0f, 1.0f)});
             }},
        });
}

}  // namespace

// The match is exact, capitals included: es3 is found and ES3 is not.
std::optional<services::GlContext> GlContextNamed(const std::string& name) {
    for (const auto& [known, gl] : kGlContexts)
        if (name == known) return gl;
    return std::nullopt;
}

std::string GlContextNames() {
    std::string names;
    for (const auto& [known, gl] : kGlContexts)
        names += (names.empty() ? "" : ", ") + std::string(known);
    return names;
}

std::string SettingsLoad::Summary(const std::filesystem::path& file) const {
    if (problems.empty()) return {};
    // Two problems read as "settings file <path>: 2 problems, built-in defaults stand for them:
    // first; second".
    std::string text = "settings file " + file.string() + ": " + std::to_string(problems.size()) +
                       (problems.size() == 1 ? " problem" : " problems") +
                       ", built-in defaults stand for them: ";
    for (size_t i = 0; i < problems.size(); ++i)
        text += (i == 0 ? "" : "; ") + problems[i];
    return text;
}

std::filesystem::path SettingsPath(const std::string& configDir) {
    return std::filesystem::path(configDir) / "settings.json";
}

// Faults mean two things here: when parsing failed the first one says why, and when it succeeded
// they are repeated settings, reported ahead of the problems Read finds.
SettingsLoad ParseSettings(const std::string& text) {
    SettingsLoad load;
    load.fileFound = true;
    data::JsonRead read = data::JsonReader::Parse(text);
    if (!read.parsed) {
        // Relies on the reader giving at least one fault whenever it could not parse, since
        // front() on an empty list is undefined.
        const data::JsonFault& fault = read.faults.front();
        load.problems.push_back("not valid JSON (" +
                                (fault.place.empty() ? "" : fault.place + ": ") + fault.what +
                                "); every default stands");
        return load;
    }
    // A setting given twice is read as its last value, which is what the problem says.
    for (const data::JsonFault& fault : read.faults)
        load.problems.push_back(SettingsPlace(fault.place) + ": " + fault.what +
                                "; the last one stands");
    Read(read.value, load.settings, load.problems);
    return load;
}

SettingsLoad LoadSettings(const std::filesystem::path& file) {
    namespace fs = std::filesystem;
    // Sets fileFound although nothing was read: something stands at that name, which sets this
    // result apart from having no file.
    auto unreadable = [](const std::string& why) {
        SettingsLoad load;
        load.fileFound = true;
        load.problems.push_back(why + "; every default stands");
        return load;
    };
    // No settings file is the usual case and says nothing; a name that is there but leads to
    // no file (a folder, a link to nowhere or round in a loop) is a mistake worth saying.
    std::error_code ec;
    // symlink_status looks at the link itself, so a link to nowhere counts as present and goes on
    // to the checks below.
    if (!fs::exists(fs::symlink_status(file, ec))) return SettingsLoad{};
    // This one follows links, so a broken or looping link shows up as an error in ec, with the
    // system's reason for the message.
    const fs::file_status status = fs::status(file, ec);
    if (ec) return unreadable("cannot be read (" + ec.message() + ")");
    if (fs::is_directory(status)) return unreadable("is a folder, not a settings file");
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // The insertion above reads the buffer directly, so in still holds its state from opening, and
    // a failed open is caught here. An empty file marks a failure on text, not on in, and goes on
    // to ParseSettings as empty text.
    if (!in.good() && !in.eof()) return unreadable("cannot be read");
    return ParseSettings(text.str());
}

void ApplySettings(engine::World& world, const services::Settings& settings) {
    services::Settings::Of(world) = settings;
    // The settings hold the culture as a name, so it is looked up again here; a name the engine
    // does not know gives a default-built Culture.
    engine::Culture::Of(world) =
        engine::Culture::Find(settings.culture).value_or(engine::Culture());
}

}  // namespace app
