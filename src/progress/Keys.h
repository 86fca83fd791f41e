#pragma once

#include <string>
#include <string_view>

// Every key of the progress store, written once. Screens and components name keys only through
// these constants and functions, so a typo is a compile error rather than a silently empty
// value. Some names are misspelt on purpose (`gernade`, `roze`): they are the names the
// store has always used, and renaming one would make every existing installation lose it.
namespace progress::key {

// --- currencies and consumables ---
inline constexpr std::string_view kCash = "cash";
inline constexpr std::string_view kGold = "gold";
inline constexpr std::string_view kEnergy = "energy";
// The grenade stock.
inline constexpr std::string_view kGernade = "gernade";
// Health kits in stock.
inline constexpr std::string_view kHealth = "health";
// Written 10 by the first mission's set-up and read by nothing (the stock is kGernade).
inline constexpr std::string_view kGrenade = "grenade";

// --- missions, stars and the running mission ---
inline constexpr std::string_view kLevelCount = "LevelCount";
inline constexpr std::string_view kStar2 = "star2";
inline constexpr std::string_view kStar3 = "star3";
inline constexpr std::string_view kTotalEnemies = "TotalEnemies";
inline constexpr std::string_view kEnemyKilled = "EnemyKilled";
inline constexpr std::string_view kHeadShots = "HeadShots";
inline constexpr std::string_view kLastBulletHeadShot = "LastBullet_HeadShot";
inline constexpr std::string_view kFinalBulletFired = "FinalBulletFired";
inline constexpr std::string_view kPlayerHealth = "PlayerHealth";  // float
inline constexpr std::string_view kPlayerMax = "PlayerMax";        // float
inline constexpr std::string_view kTutorialOnce = "Tutorial_once";
inline constexpr std::string_view kTime = "Time";

// 1 = mission n (1..29) has been won at least once.
std::string Level(int n);
// 1 = star k (1..3) of mission n (1..30) has been earned: "L<n>S<k>".
std::string Star(int mission, int k);

// --- scene hand-over requests ---
inline constexpr std::string_view kInGame = "InGame";
inline constexpr std::string_view kInGameL = "InGameL";
inline constexpr std::string_view kUpgradeFromGameplay = "UpgradeFromGameplay";
inline constexpr std::string_view kMissionUp = "MissionUp";
inline constexpr std::string_view kMissionBuy = "MissionBuy";
inline constexpr std::string_view kRifle = "Rifle";

// --- weapons ---
// Weapon numbers 1..5 are the assault rifles, 6..10 the sniper rifles.
inline constexpr std::string_view kPrimaryWeapon = "PrimaryWeapon";
inline constexpr std::string_view kSecondaryWeapon = "SecondaryWeapon";

// The weapon families take a weapon number 1..10: rifle k is weapon k, sniper k weapon 5 + k.
// Owned: "rifle<k>" / "sniper<k>".
std::string Owned(int weapon);
// Upgrade levels 1..5: damage "R<k>D" / "S<k>D", magazine "R<k>Bu" / "S<k>Bu", range
// "R<k>R" / "S<k>R".
std::string DamageLevel(int weapon);
std::string MagazineLevel(int weapon);
std::string RangeLevel(int weapon);
// Burst fire bought: "R<k>B" (0 or 1) / "S<k>B" (always 1).
std::string Burst(int weapon);

// --- settings ---
inline constexpr std::string_view kMouseSensitivity = "MouseSensitivity";  // float
inline constexpr std::string_view kSound = "Sound";
inline constexpr std::string_view kMusic = "Music";
inline constexpr std::string_view kNotify = "Notify";

// --- daily bonus, spin wheel, timers, free rewards, rating ---
// State of day d (1..7) of the bonus cycle: "day<d>".
std::string Day(int d);
inline constexpr std::string_view kNextDay = "nextDay";
inline constexpr std::string_view kPlayDate = "PlayDate";  // text
inline constexpr std::string_view kSameDay = "SameDay";
inline constexpr std::string_view kSpin = "spin";
inline constexpr std::string_view kSpinTime = "spinTime";      // text
inline constexpr std::string_view kEnergyTime = "energyTime";  // text
inline constexpr std::string_view kStaticAllow = "StaticAllow";
inline constexpr std::string_view kVideoAllow = "VideoAllow";
inline constexpr std::string_view kReward = "reward";
inline constexpr std::string_view kRewardedScene = "rewardedScene";
inline constexpr std::string_view kRated = "rated";

// --- first-run markers: -1 once their step has run, anything else (absence too) before ---
inline constexpr int kMarkerDone = -1;
inline constexpr std::string_view kStartReward = "startReward";
inline constexpr std::string_view kSpinC = "spinC";
inline constexpr std::string_view kPri = "pri";
inline constexpr std::string_view kSec = "sec";
inline constexpr std::string_view kMouseSens = "MouseSens";
inline constexpr std::string_view kRoze = "roze";
inline constexpr std::string_view kHea = "hea";
inline constexpr std::string_view kGre = "gre";

}  // namespace progress::key
